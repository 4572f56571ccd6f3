#pragma once

class QLineEdit;

// Limits what the user can type or paste into the field to maxChars characters: a paste keeps
// only as many of its characters as fit. Unlike a maximum length, the limit never shortens a
// text set by the program (a longer stored value loads whole), and deleting from such a text,
// or replacing its characters, stays possible.
void limitTyping(QLineEdit *field, int maxChars);
