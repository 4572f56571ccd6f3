// A data-layer source that names a Qt Widgets header by its folder: the build stops here.
#include <QtWidgets/QMessageBox>
