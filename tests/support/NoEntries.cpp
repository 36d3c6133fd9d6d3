// A shared library that loads but exports none of the record reader's entry points.
extern "C" int KivTestNoEntries()
{
    return 0;
}
