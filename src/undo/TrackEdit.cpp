#include "undo/TrackEdit.h"

TTrackEdit::TTrackEdit(const QString& text, TTrackSnapshot before, TTrackSnapshot after, TRestore restore)
    : QUndoCommand(text), FBefore(std::move(before)), FAfter(std::move(after)), FRestore(std::move(restore)) {
}

void TTrackEdit::undo() {
    FRestore(FBefore);
}

void TTrackEdit::redo() {
    if (FMade) {
        FMade = false;
        return;
    }
    FRestore(FAfter);
}
