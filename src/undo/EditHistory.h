#pragma once
// The history of track edits. The user's work on the track (through the coaster's mouse handling and
// track menu, and through the window's placement commands) becomes steps on an undo stack, each the
// track before and after one edit. The coaster's Modified flag follows the stack's clean state.
#include "undo/TrackEdit.h"

#include <QObject>
#include <QString>
#include <optional>
#include <tuple>

class QUndoStack;

class TEditHistory : public QObject {
    Q_OBJECT
  public:
    // Restore puts a snapshot back into the coaster and shows it.
    TEditHistory(QUndoStack& stack, TTrackEdit::TRestore restore);

    // Follows the coaster's mouse and track menu; the history starts over from its track.
    void Watch(TCoaster& coaster);
    // The history starts over from the track as it now is, which counts as saved unless Modified is set.
    void Restart();
    // Runs Read, which reads back the track just saved: the history stays, and the track read counts as
    // saved. Nothing is marked when Read throws.
    void ReadBackSaved(const std::function<void()>& read);

    // An edit has begun and not ended: a control point is held or a template picked up.
    bool Editing() const;
    // The name of the edit in progress; empty when none.
    QString EditText() const;
    // Ends the edit in progress as a step of its own: a held point is let go, a picked-up template is
    // dropped where it is.
    void FinishEditing();

  signals:
    // An edit has begun or been recorded, or the history has started over.
    void Changed();

  private:
    friend class TEditScope;
    // The values a track file keeps besides the track: they are no steps, but keep the track modified.
    using TParameters = std::tuple<int32_t, int32_t, float, float, float, float, int32_t, int32_t, uint8_t,
                                   float, float, int32_t>;
    static TParameters ParametersOf(const TCoaster& c);

    void Begin();
    void End(const std::optional<QString>& text);
    void Record(const QString& text);
    void RecordAs(const QString& text);
    void Absorb();
    void NoteEditsBegun();
    void Push(const QString& text, const TTrackSnapshot& after);
    void Restore(const TTrackSnapshot& s);
    void MarkSaved();
    void TakeAsSaved();
    void ShowModified();
    bool PointHeld() const;
    bool TemplatePicked() const;

    QUndoStack& FStack;
    TTrackEdit::TRestore FRestore;
    TCoaster* FCoaster = nullptr;
    // The track as the last step left it, or as it was when the history started over.
    std::optional<TTrackSnapshot> FBase;
    // The names of the edits in progress: a point drag, a template edit.
    QString FPointText, FTemplateText;
    QString FPickedName;
    int FDepth = 0;
    bool FReadingBack = false;
    // Modified and the parameters when the stack was last marked clean.
    uint8_t FCleanModified = 0;
    TParameters FCleanParameters{};
};

// Makes one step of what a command of the window changes. Scopes nest; only the outermost one records.
// A scope without a text records nothing: what changes within it becomes the start of the next step.
class TEditScope {
  public:
    explicit TEditScope(TEditHistory& history, std::optional<QString> text = std::nullopt);
    ~TEditScope();
    TEditScope(const TEditScope&) = delete;
    TEditScope& operator=(const TEditScope&) = delete;

  private:
    TEditHistory& FHistory;
    std::optional<QString> FText;
};
