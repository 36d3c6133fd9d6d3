#pragma once
// C entry points of the record reader library, resolved by name at run time.
