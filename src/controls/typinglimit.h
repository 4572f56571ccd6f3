#pragma once

class QLineEdit;

// Limits what the user can put into the field, an EditField, by typing, pasting, dropping or the
// Edit menu, to maxChars characters: typing stops at the limit and a paste keeps only as many of
// its characters as fit, as a maximum length does, and the field's undo history stays. Unlike a
// maximum length, the limit never shortens a text set by the program (a longer stored value loads
// whole), and the user can change such a text within its length (EditField::setTypingLimit).
void limitTyping(QLineEdit *field, int maxChars);
