#include "app/window/AccessibleControls.h"

#include <array>
#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include "app/window/Form1.h"
#include "app/window/PictureBox.h"

namespace ayatile::app {

namespace {

QAccessibleInterface* accessibleOf(QObject* object) {
    return object != nullptr ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

QRect screenRectOf(const QWidget* widget) {
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// An accessible object of the window that has no widget of its own: the board, the answers, the palette
// group and the notification. It lives as long as the window's own accessible object.
class PartOfWindow : public QAccessibleInterface {
  public:
    explicit PartOfWindow(const Form1& form) : form_(&form) {}

    bool isValid() const override { return !form_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return form_ ? form_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return accessibleOf(const_cast<Form1*>(form_.data())); }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}

  protected:
    const Form1* form() const { return form_.data(); }

  private:
    QPointer<const Form1> form_;
};

// A row of boxes shown as one object: its children are the boxes' own accessible objects.
class BoxGroup : public PartOfWindow {
  public:
    BoxGroup(const Form1& form, ControlArray array, int count)
        : PartOfWindow(form), array_(array), count_(count) {}

    QAccessibleInterface* child(int index) const override {
        if (form() == nullptr || index < 0 || index >= count_) {
            return nullptr;
        }
        return accessibleOf(form()->control({array_, index}));
    }
    int childCount() const override { return form() != nullptr ? count_ : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* box = child != nullptr ? qobject_cast<const PictureBox*>(child->object()) : nullptr;
        return box != nullptr && box->id().array == array_ ? box->id().index : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int k = 0; k < childCount(); ++k) {
            QAccessibleInterface* box = child(k);
            if (box != nullptr && !box->state().invisible && box->rect().contains(x, y)) {
                return box;
            }
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        for (int k = 0; k < childCount(); ++k) {
            QAccessibleInterface* box = child(k);
            if (box != nullptr && box->state().focused) {
                return box;
            }
        }
        return nullptr;
    }
    QRect rect() const override {
        QRect united;
        for (int k = 0; k < childCount(); ++k) {
            united |= screenRectOf(form()->control({array_, k}));
        }
        return united;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = form() == nullptr || !form()->isVisible();
        return state;
    }

  private:
    ControlArray array_;
    int count_;
};

QString placeText(const char16_t* format, int place) {
    return QString::fromUtf16(format).arg(place + 1);
}

class Board : public BoxGroup, public QAccessibleTableInterface {
  public:
    explicit Board(const Form1& form) : BoxGroup(form, ControlArray::Picture1, CellCount) {}

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QString::fromUtf16(u"盤面") : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Table; }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= BoardSide || column < 0 || column >= BoardSide) {
            return nullptr;
        }
        return child(row * BoardSide + column);
    }
    int columnCount() const override { return BoardSide; }
    int rowCount() const override { return BoardSide; }
    QString columnDescription(int column) const override { return placeText(u"%1列", column); }
    QString rowDescription(int row) const override { return placeText(u"%1行", row); }
    // Cells are pressed, never selected.
    int selectedCellCount() const override { return 0; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int /*column*/) const override { return false; }
    bool isRowSelected(int /*row*/) const override { return false; }
    bool selectRow(int /*row*/) override { return false; }
    bool selectColumn(int /*column*/) override { return false; }
    bool unselectRow(int /*row*/) override { return false; }
    bool unselectColumn(int /*column*/) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* /*event*/) override {}
};

// The answer chips as a layer of their own beside the board: a cell is read by its own name, never by the
// chip inside it, and the answers are found together, as the answer button shows them together.
class Answers : public BoxGroup {
  public:
    explicit Answers(const Form1& form) : BoxGroup(form, ControlArray::Picture3, CellCount) {}

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QString::fromUtf16(u"解答") : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
};

class PaletteGroup : public BoxGroup {
  public:
    explicit PaletteGroup(const Form1& form) : BoxGroup(form, ControlArray::Picture2, PaletteRowCount) {}

    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? name_ : QString(); }
    QAccessible::Role role() const override { return QAccessible::Grouping; }

    void setName(const QString& name) {
        if (name == name_) {
            return;
        }
        name_ = name;
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }

  private:
    QString name_;
};

// Speaks by showing itself afresh: screen readers read a notification out as it appears.
class Notification : public PartOfWindow {
  public:
    using PartOfWindow::PartOfWindow;

    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = text_.isEmpty();
        return state;
    }
    // Where the status line is: the message belongs to it.
    QRect rect() const override {
        return form() != nullptr ? screenRectOf(form()->control(Label(3))) : QRect();
    }

    void speak(const QString& text) {
        text_ = text;
        QAccessibleEvent named(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

  private:
    QString text_;
};

// The window: every control that stands on its own, then the board, the palette group and the
// notification in place of the boxes they hold. Chips are their cells' children; block lines are left out.
class Window : public QAccessibleWidget {
  public:
    explicit Window(Form1* form)
        : QAccessibleWidget(form, QAccessible::Window),
          board_(new Board(*form)),
          answers_(new Answers(*form)),
          palette_(new PaletteGroup(*form)),
          notification_(new Notification(*form)) {
        for (QAccessibleInterface* part : parts()) {
            QAccessible::registerAccessibleInterface(part);
        }
    }
    ~Window() override {
        for (QAccessibleInterface* part : parts()) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(part));
        }
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Board* board() const { return board_; }
    Answers* answers() const { return answers_; }
    PaletteGroup* palette() const { return palette_; }
    Notification* notification() const { return notification_; }

    QAccessibleInterface* child(int index) const override {
        const std::vector<QAccessibleInterface*> all = children();
        return index >= 0 && static_cast<std::size_t>(index) < all.size()
                   ? all[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    int childCount() const override { return static_cast<int>(children().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QAccessibleInterface*> all = children();
        for (std::size_t k = 0; k < all.size(); ++k) {
            if (all[k] == child) {
                return static_cast<int>(k);
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // A shown chip lies over the middle of its cell.
        if (answers_->childAt(x, y) != nullptr) {
            return answers_;
        }
        for (QAccessibleInterface* child : children()) {
            if (child != notification_ && !child->state().invisible && child->rect().contains(x, y)) {
                return child;
            }
        }
        return nullptr;
    }

  private:
    const Form1* form() const { return static_cast<const Form1*>(widget()); }

    std::array<QAccessibleInterface*, 4> parts() const { return {board_, answers_, palette_, notification_}; }

    std::vector<QAccessibleInterface*> children() const {
        std::vector<QAccessibleInterface*> all;
        for (const ControlEntry& entry : Form1Layout) {
            switch (entry.id.array) {
                case ControlArray::Picture1:
                    if (entry.id.index == 0) {
                        all.push_back(board_);
                    }
                    break;
                case ControlArray::Picture2:
                    if (entry.id.index == 0) {
                        all.push_back(palette_);
                    }
                    break;
                case ControlArray::Picture3:
                    if (entry.id.index == 0) {
                        all.push_back(answers_);
                    }
                    break;
                case ControlArray::Picture5:
                case ControlArray::Picture6:
                    break;
                default:
                    if (QAccessibleInterface* control = accessibleOf(form()->control(entry.id))) {
                        all.push_back(control);
                    }
            }
        }
        all.push_back(notification_);
        return all;
    }

    Board* board_;
    Answers* answers_;
    PaletteGroup* palette_;
    Notification* notification_;
};

Window* windowOf(const Form1& form) {
    return dynamic_cast<Window*>(accessibleOf(const_cast<Form1*>(&form)));
}

// A picture box: its role by the array it belongs to, and the press action where a click does something.
class Box : public QAccessibleWidget {
  public:
    Box(PictureBox* box, QAccessible::Role role) : QAccessibleWidget(box, role) {}

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (pressable()) {
            names.prepend(pressAction());
        }
        return names;
    }
    void doAction(const QString& actionName) override {
        if (actionName == pressAction() && pressable()) {
            box()->press();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (role() == QAccessible::RadioButton) {
            state.checkable = true;
            state.checked = box()->chosen();
        }
        return state;
    }

  protected:
    PictureBox* box() const { return static_cast<PictureBox*>(widget()); }
    const Form1* form() const { return qobject_cast<const Form1*>(box()->window()); }

  private:
    bool pressable() const {
        const ControlArray array = box()->id().array;
        return array == ControlArray::Picture1 || array == ControlArray::Picture2;
    }
};

// A box whose accessible parent is one of the window's groups rather than its parent widget.
template <auto Group>
class GroupedBox : public Box {
  public:
    using Box::Box;

    QAccessibleInterface* parent() const override {
        const Window* window = form() != nullptr ? windowOf(*form()) : nullptr;
        return window != nullptr ? (window->*Group)() : QAccessibleWidget::parent();
    }
};

// A cell holds no accessible children: its chip stands among the answers.
class Cell : public GroupedBox<&Window::board>, public QAccessibleTableCellInterface {
  public:
    explicit Cell(PictureBox* box) : GroupedBox(box, QAccessible::Cell) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface) {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        return Box::interface_cast(type);
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return cellColumn(box()->id().index); }
    int rowIndex() const override { return cellRow(box()->id().index); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }
};

using PaletteBox = GroupedBox<&Window::palette>;
using Chip = GroupedBox<&Window::answers>;

QAccessibleInterface* accessibleFactory(const QString& /*className*/, QObject* object) {
    if (auto* form = qobject_cast<Form1*>(object)) {
        return new Window(form);
    }
    auto* box = qobject_cast<PictureBox*>(object);
    if (box == nullptr) {
        return nullptr;
    }
    switch (box->id().array) {
        case ControlArray::Picture1:
            return new Cell(box);
        case ControlArray::Picture2:
            // Boxes 0 to 8 are the choices; the selected-colour window beside them is a plain button.
            return new PaletteBox(
                box, box->id().index == LastPaletteBox ? QAccessible::Button : QAccessible::RadioButton);
        case ControlArray::Picture3:
            return new Chip(box, QAccessible::Graphic);
        default:
            // A block line is reached only by Tab: no object lists it among its children.
            return new Box(box, QAccessible::Separator);
    }
}

}  // namespace

void installAccessibleControls() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;
}

void setPaletteGroupName(const Form1& form, const QString& name) {
    if (Window* window = windowOf(form)) {
        window->palette()->setName(name);
    }
}

void announce(const Form1& form, const QString& text) {
    if (Window* window = windowOf(form)) {
        window->notification()->speak(text);
    }
}

}  // namespace ayatile::app
