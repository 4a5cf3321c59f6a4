// Edit > Undo and Redo: the window's history of track edits, and the track put back as a step left it.
#include "app/U_Zephyrant6.h"

#include "view/U_CoasterB.h"
#include "platform/Commands.h"
#include "platform/SoundPlayer.h"
#include "ui_U_Zephyrant6.h"
#include "undo/EditHistory.h"

#include <QLabel>
#include <QMenu>
#include <QUndoStack>

void TForm1::CreateUndoActions() {
    UndoStack = std::make_unique<QUndoStack>();
    History =
        std::make_unique<TEditHistory>(*UndoStack, [this](const TTrackSnapshot& s) { RestoreTrack(s); });
    UndoAction = new QAction(this);
    UndoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    RedoAction = new QAction(this);
    RedoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // At the top of the menu, above the items that are already there.
    QAction* first = EditMenu->actions().value(0);
    EditMenu->insertActions(first, {UndoAction, RedoAction});
    // From the charts window too.
    UndoAction->setShortcutContext(Qt::ApplicationShortcut);
    RedoAction->setShortcutContext(Qt::ApplicationShortcut);
    if (first) EditMenu->insertSeparator(first);
    connect(UndoAction, &QAction::triggered, this, [this] { RunCommand([this] { UndoClick(); }); });
    connect(RedoAction, &QAction::triggered, this, [this] { RunCommand([this] { RedoClick(); }); });
    // Bound to the history's life: the stack, which outlives it, clears itself when it goes.
    connect(UndoStack.get(), &QUndoStack::indexChanged, History.get(), [this] { ShowUndoActions(); });
    connect(History.get(), &TEditHistory::Changed, this, [this] { ShowUndoActions(); });
    ShowUndoActions();
}

// An edit in progress can be undone at once: it is first recorded as it stands.
void TForm1::ShowUndoActions() {
    const bool editing = History->Editing();
    const QString undoText = editing ? History->EditText() : UndoStack->undoText();
    UndoAction->setEnabled(editing || UndoStack->canUndo());
    UndoAction->setText(undoText.isEmpty() ? tr("Undo") : tr("Undo %1").arg(undoText));
    const QString redoText = editing ? QString() : UndoStack->redoText();
    RedoAction->setEnabled(!editing && UndoStack->canRedo());
    RedoAction->setText(redoText.isEmpty() ? tr("Redo") : tr("Redo %1").arg(redoText));
}

void TForm1::UndoClick() {
    History->FinishEditing();
    UndoStack->undo();
}

void TForm1::RedoClick() {
    if (!History->Editing()) UndoStack->redo();
}

// As a click on the track does, the ride stops and the view shows the design; its sound stops with it.
// As the path still follows the track before the restore, the next Start resets.
void TForm1::RestoreTrack(const TTrackSnapshot& s) {
    TCoaster& c = *Coaster;
    if (c.Running) TSoundPlayer::Current().Stop();
    c.Running = 0;
    Paused = 0;
    c.PosLabel->show();
    s.RestoreInto(c);
    // The placement controls show the restored track without moving it onto their whole percentages.
    Control->ShowPlacementAsItLies();
    ui->DesignBox->setChecked(true);
    c.DesignMode = 1;
    c.Invalidate();
}
