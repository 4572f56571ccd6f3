#pragma once

class QLineEdit;

// Limits what the user can put into the field, by typing, pasting, dropping or the Edit menu, to
// maxChars characters: a paste keeps only as many of its characters as fit. Unlike a maximum
// length, the limit never shortens a text set by the program (a longer stored value loads whole),
// and deleting from such a text, or replacing its characters, stays possible. The limit is the
// field's validator.
void limitTyping(QLineEdit *field, int maxChars);
