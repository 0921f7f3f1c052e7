// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Accessible.h"

#include "vcl/Handler.h"
#include "vcl/TForm.h"
#include "vcl/TLabel.h"
#include "vcl/TPanel.h"
#include "vcl/TSpinEdit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace vcl {
namespace {

using Relations = QList<QPair<QAccessibleInterface *, QAccessible::Relation>>;

// A label's text as it is read out: rich text as the plain text it shows.
QString readableText(const QLabel *label)
{
    const QString text = label->text();
    // Under AutoText the label itself decides by the same guess, so "<b>Width</b>" is read as
    // "Width" where it is shown that way.
    if (label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

// Either pointer is null where no such label was found. The labels stay owned by their parent.
struct Labels
{
    QLabel *row = nullptr;
    QLabel *column = nullptr;
};

// The labels that label a control, found in its form's layout as the eye finds them. The row
// label is the nearest label left of the control whose middle lies within the control's height.
// The column label heads the control's column: the nearest label above it whose middle lies
// within the control's width, unless another such label stands beside that one (the control then
// spans several columns, and none of them names it).
Labels labelsOf(const QWidget *control)
{
    Labels labels;
    const QWidget *parent = control->parentWidget();
    if (!parent)
        return labels;
    // In the parent's coordinates, as the siblings' geometries are, so the two compare directly.
    const QRect area = control->geometry();
    QList<QLabel *> above;
    for (QObject *child : parent->children()) {
        auto *label = qobject_cast<QLabel *>(child);
        // isHidden() asks about the label itself, so labels still count when the form around them
        // has been hidden. An empty label would add nothing to a name.
        if (!label || label->isHidden() || readableText(label).isEmpty())
            continue;
        const QRect at = label->geometry();
        const QPoint middle = at.center();
        // A control at (100, 40) sized 50 by 20 covers y 40 to 59. A label at (20, 42) sized 70 by
        // 16 ends at x 89 with its middle at y 49, so it is a candidate for the row.
        if (at.right() < area.left() && middle.y() >= area.top() && middle.y() <= area.bottom()) {
            // The right edge furthest to the right is the nearest one; on a tie the earlier child
            // stays.
            if (!labels.row || at.right() > labels.row->geometry().right())
                labels.row = label;
        } else if (at.bottom() < area.top() && middle.x() >= area.left()
            && middle.x() <= area.right()) {
            above.append(label);
        }
    }
    if (above.isEmpty())
        return labels;
    // All candidates end above the control, so the lowest bottom edge is the nearest.
    QLabel *nearest
        = *std::max_element(above.cbegin(), above.cend(), [](const QLabel *a, const QLabel *b) {
              return a->geometry().bottom() < b->geometry().bottom();
          });
    const QRect line = nearest->geometry();
    // Counts the labels whose middle lies within the nearest one's height, that one included. A
    // count of 1 means it stands alone; two headings side by side over a wide field give 2, and
    // neither is taken. Labels higher up, such as a title, do not count.
    const auto beside = std::count_if(above.cbegin(), above.cend(), [&line](const QLabel *label) {
        const int middle = label->geometry().center().y();
        return middle >= line.top() && middle <= line.bottom();
    });
    if (beside == 1)
        labels.column = nearest;
    return labels;
}

class FormAccessible final : public QAccessibleWidget
{
public:
    explicit FormAccessible(TForm *form)
        : QAccessibleWidget(form, QAccessible::Window)
    { }

    QAccessible::Role role() const override
    {
        // Asked of the form at each call, so the role follows a BorderStyle set after this
        // interface was made. The cast holds because the constructor takes nothing but a TForm.
        return static_cast<const TForm *>(widget())->BorderStyle() == bsDialog
            ? QAccessible::Dialog
            : QAccessible::Window;
    }
};

// The field is the text box and the spin button in one, as the field is one widget; its children
// are its two buttons, which keep Qt's own button interface (the field names them).
class SpinEditAccessible final : public QAccessibleWidget,
                                 public QAccessibleValueInterface,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface
{
public:
    explicit SpinEditAccessible(TSpinEdit *field)
        : QAccessibleWidget(field, QAccessible::SpinBox)
    { }

    // Each base class lies at its own address within the object, and the result is a bare void
    // pointer. The casts to the exact base are therefore needed: returning `this` as it is would
    // make Qt call through the wrong part of the object. Other interfaces, such as the actions,
    // come from QAccessibleWidget.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        switch (type) {
        case QAccessible::ValueInterface:
            return static_cast<QAccessibleValueInterface *>(this);
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface *>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface *>(this);
        default:
            return QAccessibleWidget::interface_cast(type);
        }
    }

    QString text(QAccessible::Text type) const override
    {
        // A name set on the widget itself goes first. Otherwise row and column are joined in that
        // order: "Width" to the left and "Minimum" above give "Width Minimum". With one label the
        // name is that label's text, with none it is empty.
        if (type == QAccessible::Name && field()->accessibleName().isEmpty()) {
            const Labels labels = labelsOf(field());
            QStringList parts;
            for (const QLabel *label : { labels.row, labels.column }) {
                if (label)
                    parts << readableText(label);
            }
            return parts.join(u' ');
        }
        // The text as it stands in the field, while currentValue() gives the number read from it.
        if (type == QAccessible::Value)
            return field()->text();
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (field()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        state.selectableText = true;
        return state;
    }

    Relations relations(QAccessible::Relation match) const override
    {
        Relations relations = QAccessibleWidget::relations(match);
        // The counterpart of LabelAccessible::relations(); both use labelsOf(), so the two
        // directions agree. A label that was not found is null and yields no interface, so it is
        // left out.
        if (match & QAccessible::Label) {
            const Labels labels = labelsOf(field());
            for (QLabel *label : { labels.row, labels.column }) {
                if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label))
                    relations.append({ iface, QAccessible::Label });
            }
        }
        return relations;
    }

    // The value read, by the field's own rule, and setting Value.
    QVariant currentValue() const override { return field()->Value(); }
    void setCurrentValue(const QVariant &value) override
    {
        // The accessibility bus carries a double.
        bool ok = false;
        const double number = value.toDouble(&ok);
        // NaN has to go here, as clamping does not remove it and its conversion to int is
        // undefined.
        if (!ok || std::isnan(number))
            return;
        // Clamped while still a double, because converting one outside int's range is undefined
        // too. 2.5 becomes 3, and 1e12 becomes 2147483647.
        field()->setValue(
            static_cast<int>(std::clamp(std::round(number), double(INT_MIN), double(INT_MAX))));
    }
    QVariant maximumValue() const override { return field()->MaxValue(); }
    QVariant minimumValue() const override { return field()->MinValue(); }
    QVariant minimumStepSize() const override { return 1; }

    // The text, as any line edit's.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The field has at most one selection, with index 0. For any other index, or with nothing
        // selected, both offsets stay 0.
        if (selectionIndex != 0 || !field()->hasSelectedText())
            return;
        *startOffset = field()->selectionStart();
        *endOffset = field()->selectionEnd();
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        // There is no second selection to add, so this replaces the current one.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            field()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // The interface gives an end offset, the field wants a length: 2 to 5 becomes start 2,
        // length 3.
        if (selectionIndex == 0)
            field()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        const auto [start, end] = clamped(startOffset, endOffset);
        return field()->text().mid(start, end - start);
    }
    int characterCount() const override { return int(field()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect rect = field()->characterRect(offset);
        // The field answers in its own coordinates, the interface speaks in screen coordinates. An
        // empty rectangle stays unmoved, so it does not look like a place on screen.
        return rect.isEmpty() ? rect : rect.translated(field()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = field()->mapFromGlobal(point);
        // -1 tells the caller that no character is at this point; cursorPositionAt() alone would
        // not tell a point beside the text from one on it.
        return field()->textRect().contains(local) ? field()->cursorPositionAt(local) : -1;
    }
    // The field scrolls to keep its cursor in view, so the cursor is moved to the start of the
    // substring; the end is not considered.
    void scrollToSubstring(int startIndex, int) override { field()->setCursorPosition(startIndex); }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset; // plain text throughout
        return {};
    }

    // Edits through the bus are no typing: like pasted text, they are taken as they come.
    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, {});
    }
    // An insertion replaces the empty range at the offset, and a deletion replaces its range with
    // nothing, so both get their bounds check from replaceText().
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        const auto [start, end] = clamped(startOffset, endOffset);
        // The change is made on a copy of the text and then set as a whole. Replacing 1 to 2 of
        // "120" with "55" gives "1550".
        field()->setText(field()->text().replace(start, end - start, text));
    }

private:
    TSpinEdit *field() const { return static_cast<TSpinEdit *>(widget()); }

    // Brings offsets from outside into the text, with 0 <= start <= end <= size. The end is held
    // at or above the start, so a reversed range becomes empty: 5 and 1 in a text of three
    // characters give 3 and 3.
    std::pair<int, int> clamped(int startOffset, int endOffset) const
    {
        const int size = characterCount();
        const int start = std::clamp(startOffset, 0, size);
        return { start, std::clamp(endOffset, start, size) };
    }
};

class PanelAccessible final : public QAccessibleWidget
{
public:
    explicit PanelAccessible(TPanel *panel)
        : QAccessibleWidget(panel, QAccessible::Button)
    { }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            return panel()->Caption();
        return QAccessibleWidget::text(type);
    }

    QStringList actionNames() const override
    {
        // The press comes first, followed by the actions Qt offers for the widget.
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &actionName) override
    {
        // A press on a disabled panel does nothing. Otherwise Click() runs under runHandler(), so
        // an error from the program's handler is reported and does not pass into Qt's
        // accessibility code.
        if (actionName != pressAction())
            QAccessibleWidget::doAction(actionName);
        else if (widget()->isEnabled())
            runHandler([panel = panel()] { panel->Click(); });
    }
    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        if (actionName == pressAction())
            return {}; // the panel has no keyboard access
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

private:
    TPanel *panel() const { return static_cast<TPanel *>(widget()); }
};

class LabelAccessible final : public QAccessibleWidget
{
public:
    explicit LabelAccessible(TLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    { }

    QString text(QAccessible::Text type) const override
    {
        // The same text that labelsOf() users read out, so a label and the field it names sound
        // alike.
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            return readableText(static_cast<const QLabel *>(widget()));
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    Relations relations(QAccessible::Relation match) const override
    {
        Relations relations = QAccessibleWidget::relations(match);
        const QWidget *parent = widget()->parentWidget();
        if (!(match & QAccessible::Labelled) || !parent)
            return relations;
        // A label keeps no record of its fields, so each field beside it is asked for its labels.
        // Direct children are enough, since labelsOf() looks only among the field's siblings. A
        // column heading can label several fields and then gets one relation for each.
        for (TSpinEdit *field : parent->findChildren<TSpinEdit *>(Qt::FindDirectChildrenOnly)) {
            const Labels labels = labelsOf(field);
            if (labels.row == widget() || labels.column == widget())
                relations.append(
                    { QAccessible::queryAccessibleInterface(field), QAccessible::Labelled });
        }
        return relations;
    }
};

// Qt takes over the interface returned and deletes it later. Null means that this factory does not
// know the object, and Qt goes on to its other factories.
QAccessibleInterface *makeInterface(const QString &, QObject *object)
{
    if (auto *field = qobject_cast<TSpinEdit *>(object))
        return new SpinEditAccessible(field);
    if (auto *panel = qobject_cast<TPanel *>(object))
        return new PanelAccessible(panel);
    if (auto *label = qobject_cast<TLabel *>(object))
        return new LabelAccessible(label);
    if (auto *form = qobject_cast<TForm *>(object))
        return new FormAccessible(form);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // Qt asks the factory installed last before the earlier ones, so this one has to come after
    // Qt's own widget factory to be asked first about these classes.
    QAccessible::installFactory(makeInterface);
}

} // namespace vcl
