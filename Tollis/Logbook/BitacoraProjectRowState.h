#pragma once

#include "BitacoraController.h"
#include "BitacoraNoteKey.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace tollis::app {

// The editing state of one project's note for one day: the text as typed,
// its bullets and day title, the one-second autosave and the save marks. It
// belongs to the note, not to the view: it keeps the account, project and
// day it was made for, so a save goes where the text was typed even after
// the screen moved to another day or account, and it keeps the id of the
// stored entry it writes (the loaded one, then each save's). Saves and the
// deletion of its note run one at a time. The process's BitacoraNoteKeeper
// keeps it alive while a write is pending or running.
class BitacoraProjectRowState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the logbook screen")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QString projectName READ projectName CONSTANT)
    Q_PROPERTY(bool isFocused READ isFocused NOTIFY stateChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY stateChanged)
    Q_PROPERTY(bool isDeleting READ isDeleting NOTIFY stateChanged)
    Q_PROPERTY(bool saveSuccess READ saveSuccess NOTIFY stateChanged)
    Q_PROPERTY(QString saveErrorMessage READ saveErrorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool hasSaveError READ hasSaveError NOTIFY stateChanged)
    Q_PROPERTY(bool hasSavedEntry READ hasSavedEntry NOTIFY stateChanged)
    Q_PROPERTY(StatusMark statusMark READ statusMark NOTIFY stateChanged)
    Q_PROPERTY(bool showsTrash READ showsTrash NOTIFY stateChanged)

public:
    enum class StatusMark { None, Busy, Success, Error };
    Q_ENUM(StatusMark)

    static inline const QString bullet = QStringLiteral("\u2022 ");

    BitacoraProjectRowState(BitacoraNoteKey key, tasks::ProjectEntity project, QDateTime date, QString initialContent,
                            std::optional<QUuid> entryId, std::optional<BitacoraController> controller,
                            QObject *parent = nullptr);
    ~BitacoraProjectRowState() override;

    [[nodiscard]] const BitacoraNoteKey &key() const { return m_key; }
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QString projectName() const { return m_project.prjName; }
    [[nodiscard]] bool isFocused() const { return m_isFocused; }
    [[nodiscard]] bool isSaving() const { return m_isSaving; }
    [[nodiscard]] bool isDeleting() const { return m_isDeleting; }
    [[nodiscard]] bool saveSuccess() const { return m_saveSuccess; }
    [[nodiscard]] QString saveErrorMessage() const { return m_saveErrorMessage.value_or(QString()); }
    [[nodiscard]] bool hasSaveError() const { return m_saveErrorMessage.has_value(); }
    [[nodiscard]] bool hasSavedEntry() const { return m_entryId.has_value(); }
    [[nodiscard]] std::optional<QUuid> entryId() const { return m_entryId; }
    [[nodiscard]] StatusMark statusMark() const;
    [[nodiscard]] bool showsTrash() const { return m_isFocused && !m_isDeleting; }
    [[nodiscard]] bool hasNoContent() const;
    [[nodiscard]] QString dayTitlePrefix() const;
    // A write waits (autosave due, a follow-up) or runs.
    [[nodiscard]] bool isBusy() const;
    // The last save failed, so the text holds what no save stored; nothing
    // is scheduled for it: the next change or writeUnsaved() stores it.
    [[nodiscard]] bool hasUnsavedChanges() const { return m_hasUnsavedChanges; }
    [[nodiscard]] const QTimer &autosaveTimer() const { return m_autosave; }

    // The editor's text changed (typed, pasted, erased).
    Q_INVOKABLE void edit(const QString &text);
    Q_INVOKABLE void setFocused(bool focused);
    Q_INVOKABLE void deleteTapped();

    // The pending autosave, if any, starts now (the editor, the screen or
    // the window was left).
    void flushPendingSave();
    // The autosave's moment came.
    void runScheduledAutosave();
    // One more save of a note whose last save failed (at quit); nothing
    // when the note is stored or a write is already due.
    void writeUnsaved();
    // Deletes the stored entry after any running save; a save waiting when
    // the deletion succeeds is dropped and the note starts empty. Nothing on
    // success, else the error text.
    QCoro::Task<std::optional<QString>> deleteEntry();

    void setAutosaveDelay(int milliseconds) { m_autosave.setInterval(milliseconds); }
    void setSuccessDisplay(int milliseconds) { m_successDisplay.setInterval(milliseconds); }

    // The text rules, for tests and the row.
    [[nodiscard]] static QString trimmedTrailingEmptyBullets(const QString &text);
    [[nodiscard]] static QString strippingDayTitle(const QString &text, const QString &prefix);
    [[nodiscard]] static bool hasNoContent(const QString &text, const QString &prefix);

Q_SIGNALS:
    void textChanged();
    void stateChanged();
    // isBusy() or hasUnsavedChanges() changed.
    void busyChanged();
    // The host confirms and deletes (a saved entry's trash button).
    void deleteRequested();
    // A save ended: the stored entry, or none when the note is now empty.
    void entryStored(const tollis::app::BitacoraNoteKey &key, const std::optional<tasks::BitacoraEntryEntity> &entry);
    void entryDeleted(const tollis::app::BitacoraNoteKey &key, const QUuid &bteId);
    void savingFinished();

private:
    void setText(const QString &text);
    void textObserver(const QString &old);
    void scheduleAutosave();
    QCoro::Task<> save();
    void setSaving(bool saving);

    BitacoraNoteKey m_key;
    tasks::ProjectEntity m_project;
    QDateTime m_date;
    std::optional<BitacoraController> m_controller;
    std::optional<QUuid> m_entryId;

    QString m_text;
    bool m_isFocused = false;
    bool m_isSaving = false;
    bool m_isDeleting = false;
    bool m_saveSuccess = false;
    std::optional<QString> m_saveErrorMessage;
    bool m_pendingResave = false;
    bool m_hasUnsavedChanges = false;
    bool m_applying = false;
    QTimer m_autosave;
    QTimer m_successDisplay;
};

} // namespace tollis::app
