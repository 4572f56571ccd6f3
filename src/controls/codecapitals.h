#pragma once

class QLineEdit;

// Puts a code field's text in capitals (CodeCase::capitals: letter by letter, never longer), from
// the field's text-change handler. A user's edit is taken back and made again in capitals, so that
// it stays one undo step and an undo or a redo lands on capitals; a text set by the program, which
// leaves no undo history, is replaced as setText does, the caret kept unless the handler run by the
// write selected the text. Returns whether the text changed: the write has then run the handler
// again, on the capitals.
bool capitalsInPlace(QLineEdit *field);
