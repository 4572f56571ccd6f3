#pragma once

class QLineEdit;

// Limits what the user can put into the field, an EditField, by typing, pasting, dropping or the
// Edit menu, to maxChars characters: typing stops at the limit and a paste keeps only as many of
// its characters as fit, as a maximum length does, and the field's undo history stays. Unlike a
// maximum length, the limit never shortens a text set by the program (a longer stored value loads
// whole). loadedLength is the length of the stored value the field holds (0 for none): the user
// can fill the field up to the larger of it and the limit (EditField::setTypingLimit). Calling it
// again sets both anew.
void limitTyping(QLineEdit *field, int maxChars, int loadedLength = 0);
