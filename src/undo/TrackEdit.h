#pragma once
// One step of the undo stack: a track edit, held as the track before and after it.
#include "undo/TrackSnapshot.h"

#include <QUndoCommand>
#include <functional>

class TTrackEdit : public QUndoCommand {
  public:
    using TRestore = std::function<void(const TTrackSnapshot&)>;
    // An edit the user has already made: pushing it onto the stack does not apply it again.
    TTrackEdit(const QString& text, TTrackSnapshot before, TTrackSnapshot after, TRestore restore);
    void undo() override;
    void redo() override;
    // What changed after the edit without being an edit of its own belongs to it.
    void Amend(const TTrackSnapshot& after) { FAfter = after; }

  private:
    TTrackSnapshot FBefore, FAfter;
    TRestore FRestore;
    bool FMade = true;
};
