#pragma once

class QPrinter;
class QWidget;

// The print dialog of every print command: the system's printers and a PDF file, the
// sheet range and the copies. False when cancelled; from and to come back within
// 1 .. sheets.
bool ChoosePrinter(QWidget* owner, QPrinter& printer, int sheets, int& from, int& to);
