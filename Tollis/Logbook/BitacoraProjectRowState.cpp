/*
 * Holds one note's editing text and drives its saves and its deletion through the optional
 * BitacoraController. Each backend call runs on a worker thread via QtConcurrent and resumes here
 * through QCoro. Edits pass through setText and textObserver, which add a bullet after each newly
 * ended line and then call scheduleAutosave. That call starts the timer while focused, saves at
 * once when not, or marks a follow-up while a write runs. save loops until no follow-up is left
 * and records a failure as unsaved changes instead of retrying. busyChanged fires whenever isBusy
 * or hasUnsavedChanges may have moved, which the keeper uses to drop idle states.
 */
#include "BitacoraProjectRowState.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>

namespace tollis::app {

namespace {

const QString noConnectionToSave = QStringLiteral("No hay conexión configurada para guardar la bitácora");
const QString noConnectionToDelete = QStringLiteral("No hay conexión configurada para eliminar la bitácora");
const QString noSavedEntry = QStringLiteral("No se encontró la entrada guardada para eliminar");

// Spaces and tabs, not line breaks, off both ends.
QString trimmedInLine(const QString &line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    // After the split on line feeds, a line can still end in a carriage return; that is not
    // counted as blank, so such a line is never treated as empty.
    auto blank = [](QChar c) { return c.isSpace() && c != QLatin1Char('\n') && c != QLatin1Char('\r'); };
    while (start < end && blank(line.at(start)))
        ++start;
    while (end > start && blank(line.at(end - 1)))
        --end;
    return line.mid(start, end - start);
}

} // namespace

BitacoraProjectRowState::BitacoraProjectRowState(BitacoraNoteKey key, tasks::ProjectEntity project, QDateTime date,
                                                 QString initialContent, std::optional<QUuid> entryId,
                                                 std::optional<BitacoraController> controller, QObject *parent)
    : QObject(parent)
    , m_key(std::move(key))
    , m_project(std::move(project))
    , m_date(std::move(date))
    , m_controller(std::move(controller))
    , m_entryId(entryId)
    , m_text(std::move(initialContent))
{
    m_autosave.setSingleShot(true);
    m_autosave.setInterval(1000);
    connect(&m_autosave, &QTimer::timeout, this, &BitacoraProjectRowState::runScheduledAutosave);
    m_successDisplay.setSingleShot(true);
    m_successDisplay.setInterval(1500);
    connect(&m_successDisplay, &QTimer::timeout, this, [this] {
        m_saveSuccess = false;
        Q_EMIT stateChanged();
    });
}

BitacoraProjectRowState::~BitacoraProjectRowState() = default;

QString BitacoraProjectRowState::trimmedTrailingEmptyBullets(const QString &text)
{
    // Last lines go while they are empty or hold only a bullet: "3:\n\n• a\n• \n" splits into
    // "3:", "", "• a", "• ", "" and the last two go, giving "3:\n\n• a"; an all-blank text gives
    // an empty string.
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty()) {
        const QString last = trimmedInLine(lines.last());
        if (!last.isEmpty() && last != QStringLiteral("\u2022"))
            break;
        lines.removeLast();
    }
    return lines.join(QLatin1Char('\n'));
}

QString BitacoraProjectRowState::strippingDayTitle(const QString &text, const QString &prefix)
{
    if (!text.startsWith(prefix))
        return text;
    QString rest = text.mid(prefix.size());
    // Blank lines after the title go too: "5:\n\n• x" with prefix "5:" yields "• x".
    while (rest.startsWith(QLatin1Char('\n')))
        rest.remove(0, 1);
    return rest;
}

bool BitacoraProjectRowState::hasNoContent(const QString &text, const QString &prefix)
{
    const QString rest = strippingDayTitle(text, prefix).trimmed();
    // A lone bullet counts as empty, so the template made on focus ("5:\n\n• ") has no content.
    return rest.isEmpty() || rest == QStringLiteral("\u2022");
}

QString BitacoraProjectRowState::dayTitlePrefix() const
{
    const QTimeZone zone = m_controller ? m_controller->zone() : QTimeZone::systemTimeZone();
    // The day of the month in the controller's zone (the system zone without one), then a colon,
    // as in "14:".
    return QString::number(m_date.toTimeZone(zone).date().day()) + QLatin1Char(':');
}

bool BitacoraProjectRowState::hasNoContent() const
{
    return hasNoContent(m_text, dayTitlePrefix());
}

bool BitacoraProjectRowState::isBusy() const
{
    // A failed save alone is not busy; the keeper holds such a state through hasUnsavedChanges
    // instead.
    return m_autosave.isActive() || m_isSaving || m_isDeleting || m_pendingResave;
}

BitacoraProjectRowState::StatusMark BitacoraProjectRowState::statusMark() const
{
    if (m_isSaving || m_isDeleting)
        return StatusMark::Busy;
    if (m_saveSuccess)
        return StatusMark::Success;
    // Busy wins over success, and success over an error, so a retry's spinner hides the previous
    // error.
    return m_saveErrorMessage ? StatusMark::Error : StatusMark::None;
}

void BitacoraProjectRowState::edit(const QString &text)
{
    // The editor echoes what this state wrote into it; that is no edit.
    if (m_applying || text == m_text)
        return;
    setText(text);
}

void BitacoraProjectRowState::setText(const QString &text)
{
    const QString old = std::exchange(m_text, text);
    // While m_applying is set, edit() ignores incoming text, so text handed back during the
    // observer's signals is not taken as a new edit.
    m_applying = true;
    textObserver(old);
    m_applying = false;
    Q_EMIT textChanged();
}

void BitacoraProjectRowState::textObserver(const QString &old)
{
    // A line was ended (the text grew and ends with a line feed): the list
    // goes on with a bullet, always at the end.
    if (m_text.endsWith(QLatin1Char('\n')) && m_text.size() > old.size()) {
        const QString before = m_text;
        m_text += bullet;
        textObserver(before);
    }
    scheduleAutosave();
}

void BitacoraProjectRowState::setFocused(bool focused)
{
    if (focused == m_isFocused)
        return;
    m_isFocused = focused;
    // Focusing an empty note fills in the day title and a first bullet. Leaving one that still
    // holds only that template empties it again, so an untouched note without a stored entry is
    // not saved.
    if (focused && m_text.isEmpty())
        setText(dayTitlePrefix() + QStringLiteral("\n\n") + bullet);
    else if (!focused && hasNoContent() && !m_text.isEmpty())
        setText(QString());
    // Leaving the editor stores what waits at once.
    if (!focused)
        flushPendingSave();
    Q_EMIT stateChanged();
}

void BitacoraProjectRowState::scheduleAutosave()
{
    // The values before and after are compared, so busyChanged is sent only when isBusy or
    // hasUnsavedChanges really changed.
    const bool wasBusy = isBusy();
    const bool wasUnsaved = m_hasUnsavedChanges;
    m_saveSuccess = false;
    m_successDisplay.stop();
    // A note with a stored entry is saved even when empty. The save then sends an empty note,
    // which is how clearing a note reaches the stored entry.
    if (hasSavedEntry() || !hasNoContent()) {
        if (m_isSaving || m_isDeleting)
            m_pendingResave = true;
        else if (m_isFocused)
            m_autosave.start();
        else
            save();
    } else {
        // Nothing stored and nothing written: nothing is left to save.
        m_autosave.stop();
        m_pendingResave = false;
        m_hasUnsavedChanges = false;
    }
    Q_EMIT stateChanged();
    if (wasBusy != isBusy() || wasUnsaved != m_hasUnsavedChanges)
        Q_EMIT busyChanged();
}

void BitacoraProjectRowState::flushPendingSave()
{
    // Only a due autosave runs here; a failed save has no timer and is left to writeUnsaved.
    if (m_autosave.isActive())
        runScheduledAutosave();
}

void BitacoraProjectRowState::runScheduledAutosave()
{
    m_autosave.stop();
    save();
}

void BitacoraProjectRowState::writeUnsaved()
{
    if (m_hasUnsavedChanges && !isBusy())
        save();
}

void BitacoraProjectRowState::setSaving(bool saving)
{
    m_isSaving = saving;
    Q_EMIT stateChanged();
    // Sent on both edges, so the keeper can drop the state right after its last save ends.
    Q_EMIT busyChanged();
}

QCoro::Task<> BitacoraProjectRowState::save()
{
    // One write of this note at a time: a change during a save or a
    // deletion is stored once that ends (or dropped with a deleted note).
    if (m_isSaving || m_isDeleting) {
        m_pendingResave = true;
        co_return;
    }
    m_saveErrorMessage.reset();
    m_pendingResave = false;
    // Cleared before the call: a failure sets it again, and edits made during the save set
    // m_pendingResave instead.
    m_hasUnsavedChanges = false;
    setSaving(true);
    // Tells whether the state was deleted while the worker ran; after each co_await nothing of it
    // is touched once it is gone.
    QPointer<BitacoraProjectRowState> self(this);
    for (;;) {
        // The text is read afresh on each pass, so a follow-up pass stores what was typed during
        // the previous write.
        const QString note = hasNoContent() ? QString() : trimmedTrailingEmptyBullets(m_text);
        // Without a controller the result stays this error, so the note is kept as unsaved.
        BitacoraController::SaveResult result{std::nullopt, noConnectionToSave};
        if (m_controller) {
            QFuture<BitacoraController::SaveResult> saving = QtConcurrent::run(
                [controller = *m_controller, id = m_entryId, prjId = m_project.prjId, date = m_date, note] {
                    return controller.save(id, prjId, date, note);
                });
            result = co_await saving;
            if (!self)
                co_return;
        }
        if (result.errorMessage) {
            // Nothing was stored, also not what was typed meanwhile: the
            // note stays unsaved, with nothing scheduled, until the next
            // change (or the quit) writes it.
            m_saveErrorMessage = result.errorMessage;
            m_pendingResave = false;
            m_hasUnsavedChanges = true;
            setSaving(false);
            Q_EMIT savingFinished();
            co_return;
        }
        // The entry this note now is: the stored one (the server's id for
        // a backend), none after a blank save.
        m_entryId = result.entry ? std::optional<QUuid>(result.entry->bteId) : std::nullopt;
        Q_EMIT entryStored(m_key, result.entry);
        // A change came during the write: another pass runs with isSaving still set, so isBusy
        // does not dip between the two writes.
        if (m_pendingResave) {
            m_pendingResave = false;
            continue;
        }
        m_saveSuccess = true;
        // The success mark clears itself when this timer fires.
        m_successDisplay.start();
        setSaving(false);
        Q_EMIT savingFinished();
        co_return;
    }
}

QCoro::Task<std::optional<QString>> BitacoraProjectRowState::deleteEntry()
{
    // Deleting is marked first, so any edit from now on becomes a follow-up instead of a new save,
    // and the due autosave is dropped.
    m_isDeleting = true;
    m_autosave.stop();
    Q_EMIT stateChanged();
    Q_EMIT busyChanged();
    QPointer<BitacoraProjectRowState> self(this);
    // A running save's follow-up passes keep m_isSaving set, so this waits through all of them
    // before deleting.
    while (m_isSaving) {
        co_await qCoro(this, &BitacoraProjectRowState::savingFinished);
        if (!self)
            co_return std::nullopt;
    }

    std::optional<QString> error;
    std::optional<QUuid> deleted;
    // A save that ran meanwhile may have set or cleared m_entryId, so it is checked only now.
    if (!m_entryId) {
        error = noSavedEntry;
    } else if (!m_controller) {
        error = noConnectionToDelete;
    } else {
        deleted = m_entryId;
        QFuture<std::optional<QString>> removing = QtConcurrent::run([controller = *m_controller, id = *m_entryId] {
            return controller.remove(id);
        });
        error = co_await removing;
        if (!self)
            co_return error;
    }

    m_isDeleting = false;
    if (!error) {
        // The note is gone: what waited to be saved goes with it.
        m_entryId.reset();
        m_pendingResave = false;
        m_hasUnsavedChanges = false;
        m_saveErrorMessage.reset();
        m_saveSuccess = false;
        m_text.clear();
        Q_EMIT textChanged();
        Q_EMIT entryDeleted(m_key, *deleted);
    } else if (m_pendingResave) {
        m_pendingResave = false;
        save();
    }
    Q_EMIT stateChanged();
    Q_EMIT busyChanged();
    co_return error;
}

void BitacoraProjectRowState::deleteTapped()
{
    if (hasSavedEntry()) {
        Q_EMIT deleteRequested();
        return;
    }
    // An unsaved note: cleared here, nothing to ask.
    m_autosave.stop();
    m_pendingResave = false;
    m_hasUnsavedChanges = false;
    m_saveErrorMessage.reset();
    setText(QString());
    // The flags changed outside scheduleAutosave, whose run inside setText found nothing to save,
    // so the keeper is told here.
    Q_EMIT busyChanged();
}

} // namespace tollis::app
