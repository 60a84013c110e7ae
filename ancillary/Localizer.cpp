/*
 * Copies a language file into maps keyed by upper-cased names, then looks up texts by window and
 * part name and writes them into live Qt objects. Translate handles a window tree at once; the
 * application-wide event filter catches windows as they are shown. Both end in TranslateWindow,
 * which marks the window with a dynamic property, so whichever comes first does the work and later
 * calls leave the texts alone. The constructor does all the reading, so the IniFile need not
 * outlive it.
 */
#include "ancillary/Localizer.h"

#include "platform/IniFile.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QWidget>

namespace {

// Marks a window as translated, so that showing it again keeps the texts set since.
constexpr char kTranslated[] = "livexTranslated";

// Sections and keys are stored and looked up through this one function, which makes the matching
// case-insensitive.
std::string UpperKey(const QString& key) {
    return key.toUpper().toStdString();
}

// The tab widget that shows `page` as one of its tabs, with the tab's index.
QTabWidget* TabOf(QWidget* page, int& index) {
    // A page's direct parent is the tab widget's inner stack, hence the climb. The nearest tab
    // widget decides: a widget deeper inside a page has index -1 there, so its caption does not
    // rename the tab.
    for (QWidget* parent = page->parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
            index = tabs->indexOf(page);
            return index >= 0 ? tabs : nullptr;
        }
    }
    return nullptr;
}

// The window a part belongs to: the window of its nearest widget, menus counting as the
// window they drop down from.
QWidget* OwningWindow(QObject* part) {
    // A menu is a window of its own to Qt, so window() on it would return the menu; passing over
    // it lets its actions reach the section of the window that holds it.
    for (QObject* at = part; at != nullptr; at = at->parent()) {
        auto* widget = qobject_cast<QWidget*>(at);
        if (widget != nullptr && qobject_cast<QMenu*>(widget) == nullptr)
            return widget->window();
    }
    return nullptr;
}

void SetCaption(QObject* part, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(part))
        action->setText(text);
    else if (auto* menu = qobject_cast<QMenu*>(part))
        menu->setTitle(text);
    else if (auto* label = qobject_cast<QLabel*>(part))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(part))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(part))
        group->setTitle(text);
    else if (auto* bar = qobject_cast<QToolBar*>(part))
        bar->setWindowTitle(text); // also the text of its entry in the window's menu
    else if (auto* widget = qobject_cast<QWidget*>(part)) {
        // Menus, labels, buttons and the like are widgets too, so this general case must come
        // last.
        int index = -1;
        if (QTabWidget* tabs = TabOf(widget, index))
            tabs->setTabText(index, text);
    }
}

void SetHint(QObject* part, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(part)) {
        action->setToolTip(text);
        action->setStatusTip(text);
    } else if (auto* widget = qobject_cast<QWidget*>(part)) {
        widget->setToolTip(text);
        // A status tip is replaced where the widget already has one, and not added elsewhere.
        if (!widget->statusTip().isEmpty())
            widget->setStatusTip(text);
    }
}

} // namespace

Localizer::Localizer(const IniFile& languageFile, QObject* parent) : QObject(parent) {
    // One pass over the file: a file of many sections loads in time linear in its size.
    for (const IniFile::Section& read : languageFile.Sections()) {
        const auto [at, added] = sections_.try_emplace(UpperKey(QString::fromStdString(read.name)));
        if (!added)
            continue; // the first section of a name holds
        // emplace keeps the first value of a repeated key, as with repeated sections.
        for (const auto& [key, value] : read.values)
            at->second.emplace(UpperKey(QString::fromStdString(key)),
                               QString::fromStdString(value));
    }
}

void Localizer::Translate(QWidget* window) {
    TranslateWindow(window);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->isWindow())
            TranslateWindow(child);
    }
}

void Localizer::TranslateWindowsShownLater() {
    // Qt shows the filter the events of objects in the application's thread, and drops the filter
    // when this object is destroyed.
    qApp->installEventFilter(this);
}

bool Localizer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow())
            TranslateWindow(widget);
    }
    // The base returns false, so the window still gets its show event; texts it sets in its own
    // handler come after the translation and stay.
    return QObject::eventFilter(watched, event);
}

const QString* Localizer::Find(const Section& section, const QString& key) const {
    const auto found = section.find(UpperKey(key));
    return found == section.end() ? nullptr : &found->second;
}

void Localizer::TranslateWindow(QWidget* window) {
    if (window->property(kTranslated).toBool())
        return;
    const auto found = sections_.find(UpperKey(window->objectName()));
    if (found == sections_.end())
        return;
    // Set once a section is found, so a window without one is looked up again at the next showing.
    window->setProperty(kTranslated, true);
    const Section& section = found->second;
    if (const QString* caption = Find(section, "Caption"))
        window->setWindowTitle(*caption);
    if (const QString* hint = Find(section, "Hint"))
        window->setToolTip(*hint);
    for (QObject* part : window->findChildren<QObject*>()) {
        // Parts of a window inside this one belong to that window's section.
        if (!part->objectName().isEmpty() && OwningWindow(part) == window)
            TranslatePart(part, section);
    }
}

void Localizer::TranslatePart(QObject* part, const Section& section) const {
    const QString name = part->objectName() + '.';
    if (const QString* caption = Find(section, name + "Caption"))
        SetCaption(part, *caption);
    if (const QString* hint = Find(section, name + "Hint"))
        SetHint(part, *hint);
    if (auto* edit = qobject_cast<QLineEdit*>(part)) {
        if (const QString* text = Find(section, name + "Text"))
            edit->setText(*text);
    }
    if (auto* list = qobject_cast<QComboBox*>(part)) {
        for (int i = 0; i < list->count(); ++i) {
            if (const QString* item = Find(section, name + QString("Items.Strings[%1]").arg(i)))
                list->setItemText(i, *item);
        }
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(part); view && view->model()) {
        QAbstractItemModel* model = view->model();
        for (int i = 0; i < model->columnCount(); ++i) {
            // setHeaderData is called with its default role, Qt::EditRole, so a model must accept
            // that role for its titles to change.
            if (const QString* title = Find(section, name + QString("Columns[%1].Caption").arg(i)))
                model->setHeaderData(i, Qt::Horizontal, *title);
        }
    }
}
