// A window of the tree whose data layer opens the log on a connection of its own (data/eraselog.cpp):
// the check the build runs before it compiles reads the whole tree, so the build stops before this
// file.
void eraseFromTheWindow() {}
