#pragma once

// For measuring the start-up from outside the program: when the environment variable
// VEXA_EXIT_AFTER_PAINT names a list (the objectName of a ListBox, e.g. "queryListing"), the
// program quits right after that list has next been painted, writing "list painted" to standard
// output and its peak resident memory in kB ("peak-kb N") to standard error. Before that, the
// first paint of the list that shows rows writes "rows painted" to standard output, so that the
// time to the first rows can be taken while the rest of the list is still being read. Both lines
// let a measurement stop its clock when the user sees the list, not when the program has ended.
// Without the variable nothing happens.
namespace ExitAfterPaint {
// Call before the start-up opens its windows.
void watchFirstRows();
// Call once the start-up has filled the windows, before the event loop runs.
void install();
} // namespace ExitAfterPaint
