#pragma once

#include <QLocale>

namespace tollis::meetings {

// Installs the meetings library's own texts (untitled events, the missing
// default calendar) for `locale`: Spanish for a Spanish locale, English
// otherwise. Call once on the main thread after the application object
// exists; later calls replace the table.
class MeetingsLocalization
{
public:
    MeetingsLocalization() = delete;
    static bool install(const QLocale &locale = QLocale());
};

} // namespace tollis::meetings
