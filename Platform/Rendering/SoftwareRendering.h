#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace tollis::platform {

// Whether this process should draw its windows with Qt Quick's software
// renderer instead of OpenGL.
//
// On a machine without a GPU, OpenGL is Mesa drawing on the processor: each
// kind of thing a window draws first compiles a shader, and the compiler
// alone costs a start about 200 ms and its window some 90 MB. Our windows
// draw flat shapes, text and pictures, which the software renderer draws
// directly. A machine has a GPU when the kernel offers a render node
// (/dev/dri/renderD*). A renderer the user chose (QT_QUICK_BACKEND,
// QSG_RHI_BACKEND) or forced software OpenGL (LIBGL_ALWAYS_SOFTWARE) is
// left to Qt.
[[nodiscard]] bool prefersSoftwareRendering(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                                            const QString &deviceFolder = QStringLiteral("/dev/dri"));

} // namespace tollis::platform
