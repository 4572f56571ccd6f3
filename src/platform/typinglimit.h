#pragma once

class QLineEdit;

// Limits what the user can type into the field to maxChars characters. Unlike a maximum length,
// the limit never shortens a text set by the program (a longer stored value loads whole), and
// deleting from such a text stays possible.
void limitTyping(QLineEdit *field, int maxChars);
