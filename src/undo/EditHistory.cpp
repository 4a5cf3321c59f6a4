#include "undo/EditHistory.h"

#include <QAction>
#include <QUndoStack>

TEditHistory::TEditHistory(QUndoStack& stack, TTrackEdit::TRestore restore)
    : FStack(stack), FRestore(std::move(restore)) {
    connect(&FStack, &QUndoStack::indexChanged, this, &TEditHistory::ShowModified);
}

TEditHistory::TParameters TEditHistory::ParametersOf(const TCoaster& c) {
    return {c.CartLength,  c.CartHeight, c.Mass,        c.Gravity,  c.Friction, c.TimeScale,
            c.StepDelayMs, c.MaxFly,     c.Constrained, c.TimeStep, c.VZero,    c.NbrCarts};
}

void TEditHistory::Watch(TCoaster& coaster) {
    FCoaster = &coaster;
    // Every press and release may begin or end an edit; moves only carry one on.
    coaster.OnMouseDown = [this, down = std::move(coaster.OnMouseDown)](TMouseButton b, int x, int y) {
        const TEditScope scope(*this, tr("Edit Track"));
        down(b, x, y);
    };
    coaster.OnMouseUp = [this, up = std::move(coaster.OnMouseUp)](TMouseButton b, int x, int y) {
        const TEditScope scope(*this, tr("Edit Track"));
        up(b, x, y);
    };
    // The menu's own handlers run first: these slots see what they did.
    connect(coaster.AddPointItem, &QAction::triggered, this, [this] {
        RecordAs(tr("Add Control Point %1").arg(TTrackSnapshot(*FCoaster).FirstChangedPoint(*FBase)));
    });
    connect(coaster.DeletePointItem, &QAction::triggered, this,
            [this] { RecordAs(tr("Delete Control Point %1").arg(FCoaster->PopupPointIndex)); });
    for (QAction* add : {coaster.AddCircleItem, coaster.AddLineItem})
        connect(add, &QAction::triggered, this, [this, add] {
            // The new template is placed by the release that drops it; adding and placing are one step.
            FTemplateText = add->text();
            RecordAs(add->text());
        });
    connect(coaster.DeleteTemplateItem, &QAction::triggered, this, [this] {
        FTemplateText = tr("Delete %1 template").arg(FPickedName);
        RecordAs(FTemplateText);
    });
    connect(coaster.LockTemplatesItem, &QAction::triggered, this, [this] {
        RecordAs(FCoaster->LockTemplatesItem->isChecked() ? tr("Lock templates") : tr("Unlock templates"));
    });
    Restart();
}

void TEditHistory::Restart() {
    if (FReadingBack || !FCoaster) return;
    // Taken first: clearing the stack shows its clean state in Modified.
    TakeAsSaved();
    FStack.clear();
    emit Changed();
}

void TEditHistory::ReadBackSaved(const std::function<void()>& read) {
    FReadingBack = true;
    try {
        read();
    } catch (...) {
        FReadingBack = false;
        throw;
    }
    FReadingBack = false;
    MarkSaved();
}

// The read-back may place the track a little differently (the file keeps the view in whole
// percentages): that is the track saved, and the start of the next step.
void TEditHistory::MarkSaved() {
    TakeAsSaved();
    FStack.setClean();
    ShowModified();
    emit Changed();
}

// The track as it now is starts the next step, with no edit in progress, and is what the clean state
// of the stack stands for.
void TEditHistory::TakeAsSaved() {
    FBase = TTrackSnapshot(*FCoaster);
    FPointText.clear();
    FTemplateText.clear();
    FCleanModified = FCoaster->Modified;
    FCleanParameters = ParametersOf(*FCoaster);
}

bool TEditHistory::PointHeld() const {
    return FCoaster && FCoaster->DragIndex > 0;
}

bool TEditHistory::TemplatePicked() const {
    return FCoaster && FCoaster->TemplateDragMode != tdNone;
}

bool TEditHistory::Editing() const {
    return PointHeld() || TemplatePicked();
}

QString TEditHistory::EditText() const {
    if (PointHeld()) return FPointText;
    return TemplatePicked() ? FTemplateText : QString();
}

void TEditHistory::FinishEditing() {
    if (!Editing()) return;
    FCoaster->DragIndex = -1;
    FCoaster->DropActiveTemplate();
    FCoaster->Invalidate();
    Record(tr("Edit Track"));
}

void TEditHistory::Begin() {
    ++FDepth;
}

void TEditHistory::End(const std::optional<QString>& text) {
    if (--FDepth > 0 || !FCoaster) return;
    if (text)
        Record(*text);
    else
        Absorb();
}

void TEditHistory::RecordAs(const QString& text) {
    const TEditScope scope(*this, text);
}

// A control point's drag and a template's edit each end by a release of their own; in between, the
// other kind of edit may be made and recorded. So the track and the templates are recorded apart, and
// each only once its edit is over.
void TEditHistory::Record(const QString& text) {
    const TTrackSnapshot now(*FCoaster);
    if (!PointHeld()) {
        if (!now.SameTrack(*FBase))
            Push(FPointText.isEmpty() ? text : FPointText, now.WithTemplatesOf(*FBase));
        FPointText.clear();
    }
    if (!TemplatePicked()) {
        if (!now.SameTemplates(*FBase))
            Push(FTemplateText.isEmpty() ? text : FTemplateText, FBase->WithTemplatesOf(now));
        FTemplateText.clear();
    }
    NoteEditsBegun();
    emit Changed();
}

// What a reset changes (the track path, the start moved onto whole percentages) is no step of its own:
// it completes the step that led to it, or is where the history begins.
void TEditHistory::Absorb() {
    const TTrackSnapshot now(*FCoaster);
    if (!PointHeld()) FBase = now.WithTemplatesOf(*FBase);
    if (!TemplatePicked()) FBase = FBase->WithTemplatesOf(now);
    // Every command on the stack is a track edit of this history's.
    if (FStack.index() > 0)
        static_cast<TTrackEdit*>(const_cast<QUndoCommand*>(FStack.command(FStack.index() - 1)))
            ->Amend(*FBase);
}

void TEditHistory::NoteEditsBegun() {
    if (PointHeld() && FPointText.isEmpty())
        FPointText = tr("Move Control Point %1").arg(FCoaster->DragIndex);
    if (!TemplatePicked()) return;
    FPickedName = FCoaster->ActiveTemplate->Name();
    if (!FTemplateText.isEmpty()) return;
    switch (FCoaster->TemplateDragMode) {
    case tdLineEnd:
        FTemplateText = tr("Move %1 template end").arg(FPickedName);
        break;
    case tdResizeCircle:
        FTemplateText = tr("Resize %1 template").arg(FPickedName);
        break;
    default:
        FTemplateText = tr("Move %1 template").arg(FPickedName);
        break;
    }
}

void TEditHistory::Push(const QString& text, const TTrackSnapshot& after) {
    FStack.push(new TTrackEdit(text, *FBase, after, [this](const TTrackSnapshot& s) { Restore(s); }));
    FBase = after;
}

void TEditHistory::Restore(const TTrackSnapshot& s) {
    // The handlers the restore runs record nothing.
    ++FDepth;
    FRestore(s);
    --FDepth;
    FBase = s;
    FPointText.clear();
    FTemplateText.clear();
    emit Changed();
}

void TEditHistory::ShowModified() {
    if (!FCoaster) return;
    const bool asSaved = FStack.isClean() && !FCleanModified && ParametersOf(*FCoaster) == FCleanParameters;
    FCoaster->Modified = asSaved ? 0 : 1;
}

TEditScope::TEditScope(TEditHistory& history, std::optional<QString> text)
    : FHistory(history), FText(std::move(text)) {
    FHistory.Begin();
}

TEditScope::~TEditScope() {
    FHistory.End(FText);
}
