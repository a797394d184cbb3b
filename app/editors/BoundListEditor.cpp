#include "app/editors/BoundListEditor.h"
#include "app/editors/TipLabel.h"
#include "core/ErrorReport.h"
#include "core/ListDeletes.h"
#include "core/NameForms.h"
#include "core/SchoolLimits.h"
#include "core/SchoolValues.h"
#include "core/Session.h"
#include "platform/Prompt.h"
#include "platform/Twips.h"
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyle>
#include <QTableView>

namespace orv {

namespace {
const char* const kCaptions[] = {nullptr,     "关闭(&C)", "删除(&D)", "修改(&U)", "添加(&A)",
                                 "最后",      "向下",     "向上",     "开始"};

QVariant nullText() { return QVariant(QMetaType::fromType<QString>()); }
} // namespace

BoundListEditor::BoundListEditor(const QString& table, const QString& recordSource, QWidget* parent)
    : QDialog(parent), m_table(table), m_dbPath(JetDb::pathFromConn(Session::conn())), m_recordSource(recordSource) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    m_model = new QSqlQueryModel(this);
    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setModel(m_model);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->verticalHeader()->setDefaultSectionSize(20);
    connect(DataGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) { selectRow(i.row()); });
    // A row reached in the list by the keys (or by dragging) becomes current too, so
    // the buttons never act on another row than the one the list shows. Queued: the
    // store it may trigger reads the list again, which must not happen inside the
    // view's own handling of the event.
    connect(DataGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) {
                const int row = now.row();
                if (row >= 0 && row != m_current && DataGrid1->currentIndex().row() == row)
                    selectRow(row);
            },
            Qt::QueuedConnection);
    connect(DataGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { headerClicked(c); });

    for (int n = 1; n <= 8; ++n) {
        auto* b = new QPushButton(QString::fromUtf8(kCaptions[n]), this);
        b->setObjectName(QStringLiteral("Command%1").arg(n));
        b->setAutoDefault(false);
        m_buttons[n] = b;
    }
    connect(m_buttons[8], &QPushButton::clicked, this, &BoundListEditor::moveFirst);
    connect(m_buttons[7], &QPushButton::clicked, this, &BoundListEditor::movePrevious);
    connect(m_buttons[6], &QPushButton::clicked, this, &BoundListEditor::moveNext);
    connect(m_buttons[5], &QPushButton::clicked, this, &BoundListEditor::moveLast);
    connect(m_buttons[4], &QPushButton::clicked, this, &BoundListEditor::addRow);
    connect(m_buttons[3], &QPushButton::clicked, this, &BoundListEditor::modifyRow);
    connect(m_buttons[2], &QPushButton::clicked, this, &BoundListEditor::deleteRow);
    connect(m_buttons[1], &QPushButton::clicked, this, &BoundListEditor::closeClicked);
}

void BoundListEditor::bindBox(const QString& field, QWidget* box, BoxKind kind, const QString& what) {
    m_bindings.append({field, box, kind, what});
}

void BoundListEditor::setTip(QLabel* label, const QString& opened, const QString& mending) {
    m_tip = label;
    m_tipTexts[int(Tip::Opened)] = opened;
    m_tipTexts[int(Tip::Mending)] = mending;
    if (auto* reserved = qobject_cast<TipLabel*>(label))
        reserved->setTexts({opened, mending});
    showTip(Tip::Opened);
}

void BoundListEditor::showTip(Tip tip) {
    if (m_tip)
        m_tip->setText(m_tipTexts[int(tip)]);
}

QString BoundListEditor::boxText(const Binding& b) const {
    if (auto* e = qobject_cast<QLineEdit*>(b.box))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(b.box))
        return c->currentText();
    return {};
}

void BoundListEditor::setBoxText(const Binding& b, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(b.box))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(b.box))
        c->setCurrentText(text);
}

int BoundListEditor::rowCount() const { return m_model->rowCount(); }

QVariant BoundListEditor::value(int row, const QString& field) const {
    const QSqlRecord rec = m_model->record(row);
    const int c = rec.indexOf(field);
    return c < 0 ? QVariant() : rec.value(c);
}

int BoundListEditor::idColumn() const { return m_model->record().indexOf(QStringLiteral("id")); }

int BoundListEditor::rowOfId(const QVariant& id) const {
    const int c = idColumn();
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->index(r, c).data() == id)
            return r;
    return -1;
}

void BoundListEditor::requery(int keepRow) {
    bool failed = false;
    QString text;
    try {
        m_model->setQuery(QSqlQuery(m_recordSource, boundDb().database()));
        failed = m_model->lastError().isValid();
        text = m_model->lastError().text();
    } catch (const DbError& e) { // the database file has gone
        failed = true;
        text = e.message();
    }
    if (failed) {
        m_model->clear();
        setCurrent(-1);
        reportDbError(text);
        return;
    }
    while (m_model->canFetchMore())
        m_model->fetchMore();
    for (int i = 0; i < m_columns.size() && i < m_model->columnCount(); ++i) {
        const Column& c = m_columns[i];
        if (!c.caption.isEmpty())
            m_model->setHeaderData(i, Qt::Horizontal, c.caption);
        const bool hidden = c.widthTwips > 0 && c.widthTwips < kTwipsPerPixel;
        DataGrid1->setColumnHidden(i, hidden);
        if (hidden)
            continue;
        // At least as wide as the texts it shows, so rows can be told apart;
        // the set width (or the default) is the least.
        const int least = c.widthTwips >= kTwipsPerPixel ? twipsToPixels(c.widthTwips)
                                                         : DataGrid1->horizontalHeader()->defaultSectionSize();
        DataGrid1->resizeColumnToContents(i);
        DataGrid1->setColumnWidth(i, std::max(least, DataGrid1->columnWidth(i)));
    }
    showColumnsSideBySide();
    const int last = m_model->rowCount() - 1;
    setCurrent(last < 0 ? -1 : qBound(0, keepRow, last)); // no row: none is current
}

// The list is as wide as its columns with their headings, the row numbers and
// a scroll bar need, so no column hides behind sideways scrolling; the window
// grows with it, on a screen of any size no wider than most of the screen.
void BoundListEditor::showColumnsSideBySide() {
    DataGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    int columns = 0;
    for (int i = 0; i < m_model->columnCount(); ++i)
        if (!DataGrid1->isColumnHidden(i))
            columns += DataGrid1->columnWidth(i);
    const int need = columns + DataGrid1->verticalHeader()->sizeHint().width() + 2 * DataGrid1->frameWidth()
                     + DataGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, DataGrid1);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int most = screen ? screen->availableGeometry().width() * 2 / 3 : need;
    DataGrid1->setMinimumWidth(std::min(need, most));
}

void BoundListEditor::refresh() {
    // Whatever was typed into a row is kept, not lost to the re-reading.
    storePending(false);
    requery(0);
}

void BoundListEditor::reopen(int currentRow, Tip tip) {
    m_adding = false;
    showTip(tip);
    m_buttons[3]->setEnabled(true);
    m_buttons[2]->setEnabled(true);
    requery(0);
    setCurrent(currentRow < 0 ? m_model->rowCount() - 1 : currentRow);
}

void BoundListEditor::reopenOnLatest(const QString& field, const QString& text) {
    reopen(0, Tip::Mending);
    const auto id = [this](int r) { return value(r, QStringLiteral("id")).toInt(); };
    int latest = -1;
    for (int r = 0; r < rowCount(); ++r)
        if (value(r, field).toString() == text && (latest < 0 || id(r) > id(latest)))
            latest = r;
    setCurrent(std::max(latest, 0));
}

void BoundListEditor::setCurrent(int row) {
    m_refused.reset();
    m_current = (row >= 0 && row < m_model->rowCount()) ? row : -1;
    highlightCurrent();
    showCurrent();
}

void BoundListEditor::highlightCurrent() {
    if (m_current >= 0) {
        DataGrid1->selectRow(m_current);
    } else {
        DataGrid1->clearSelection();
        DataGrid1->setCurrentIndex(QModelIndex());
    }
}

void BoundListEditor::showCurrent() {
    for (const Binding& b : m_bindings)
        setBoxText(b, m_current >= 0 ? value(m_current, b.field).toString() : QString());
}

bool BoundListEditor::boxesBlank() const {
    for (const Binding& b : m_bindings)
        if (!boxText(b).isEmpty())
            return false;
    return true;
}

bool BoundListEditor::boxesDifferFromRow() const {
    if (m_current < 0)
        return false;
    for (const Binding& b : m_bindings)
        if (boxText(b) != value(m_current, b.field).toString())
            return true;
    return false;
}

namespace {
// The stored form of what a box holds (the form names are compared in).
QString storedForm(const QString& typed, bool classForm, bool name) {
    return classForm ? NameForms::classForm(typed) : name ? NameForms::nameForm(typed) : typed;
}

// How the clerk gives a box its name: a list box offers names to choose.
QString fillIn(const QWidget* box) {
    return qobject_cast<const QComboBox*>(box) ? QStringLiteral("选择或输入") : QStringLiteral("输入");
}
} // namespace

QString BoundListEditor::rowLabel(int row) const {
    QStringList names;
    for (const Binding& b : m_bindings)
        if (b.required())
            if (const QString n = NameForms::nameForm(value(row, b.field).toString()); !n.isEmpty())
                names << n;
    const QString place = QStringLiteral("第%1行").arg(row + 1);
    return names.isEmpty() ? place : place + QStringLiteral("“%1”").arg(names.join(u' '));
}

std::optional<BoundListEditor::Refusal> BoundListEditor::boundValues(QVariantList& values,
                                                                    const QString& rowLabel) const {
    using SchoolValues::LessonCount;
    const auto warning = [](const QString& text) { return Refusal{text, PromptIcon::Warning, QStringLiteral("orvane")}; };
    for (const Binding& b : m_bindings) {
        const QString typed = boxText(b);
        if (b.kind == BoxKind::LessonCount) {
            const LessonCount n = SchoolValues::readLessonCount(typed);
            if (n.kind == LessonCount::NotANumber)
                return Refusal{QStringLiteral("“%1”不是有效的数字，无法保存。").arg(SchoolValues::shortened(typed)),
                               PromptIcon::Critical, QString()};
            if (n.kind != LessonCount::Count) {
                const QString range = QString::number(SchoolLimits::kMaxLessonsPerWeek);
                return warning(n.kind == LessonCount::Empty
                                   ? QStringLiteral("课时必须是1到%1之间的整数，不能为空，无法保存。").arg(range)
                                   : QStringLiteral("课时必须是1到%1之间的整数，“%2”不在此范围内，无法保存。")
                                         .arg(range, SchoolValues::shortened(typed)));
            }
            values.append(n.value);
            continue;
        }
        const QString t = storedForm(typed, b.kind == BoxKind::ClassName || b.kind == BoxKind::GradeName,
                                     b.kind != BoxKind::Text);
        if (t.isEmpty() && b.required())
            return warning(QStringLiteral("%1的%2不能为空，请%3%2，无法保存。").arg(rowLabel, b.what, fillIn(b.box)));
        if (t.isEmpty()) {
            values.append(nullText());
        } else if (b.kind != BoxKind::Text && !SchoolValues::nameFits(t)) {
            return warning(SchoolValues::longNameText(t));
        } else if (const auto marker = b.kind == BoxKind::Text || b.kind == BoxKind::GradeName
                                           ? std::nullopt
                                           : NameForms::markerRefusal(rowLabel + QStringLiteral("的") + b.what, t)) {
            return warning(*marker + QStringLiteral("，无法保存。"));
        } else {
            values.append(t);
        }
    }
    return std::nullopt;
}

QStringList BoundListEditor::boxTexts() const {
    QStringList texts;
    for (const Binding& b : m_bindings)
        texts << boxText(b);
    return texts;
}

void BoundListEditor::refuse(const Refusal& refusal) {
    // The text stays to be mended; the same text refused again lets the clerk go.
    m_refused = boxTexts();
    Prompt::message(refusal.text + u'\n' + (m_adding ? kLetGoNewRow : kLetGoEditedRow), refusal.icon, refusal.title);
}

bool BoundListEditor::letGo() {
    if (!m_refused || *m_refused != boxTexts())
        return false;
    m_refused.reset();
    if (m_adding) {
        m_adding = false; // the refused new row is given up
        setCurrent(m_model->rowCount() - 1);
    } else {
        setCurrent(m_current); // the row as stored
    }
    return true;
}

bool BoundListEditor::withinRowLimit(JetDb& db, const QVariantList& values) const {
    if (!m_roll || SchoolRoom::room(db, *m_roll) > 0)
        return true;
    Prompt::message(SchoolRoom::fullText(*m_roll, values.value(0).toString()), PromptIcon::Warning,
                    QStringLiteral("orvane"));
    return false;
}

bool BoundListEditor::storePending(bool reportBlank) {
    if (m_bindings.isEmpty() || letGo())
        return true;
    // A name typed while no row is current (an empty list) is a new row as well.
    if (m_adding || (m_current < 0 && !boxesBlank())) {
        if (boxesBlank()) {
            // The blank new row is given up; the data layer refuses it.
            m_adding = false;
            if (reportBlank)
                Prompt::message(QStringLiteral("无法插入空行"), PromptIcon::Critical);
            return true;
        }
        QVariantList values;
        if (const auto refusal = boundValues(values, QStringLiteral("新添加的一行"))) {
            refuse(*refusal);
            return false;
        }
        QStringList fields, marks;
        for (const Binding& b : m_bindings) {
            fields << b.field;
            marks << QStringLiteral("?");
        }
        try {
            JetDb db = boundDb();
            if (!withinRowLimit(db, values)) {
                // A full table never takes the row: it is given up, so the
                // other buttons act again rather than repeat the refusal.
                reopen(-1, Tip::Opened);
                return false;
            }
            db.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(m_table, fields.join(u','), marks.join(u',')),
                    values);
            const QVariant id = db.scalar(QStringLiteral("select max(Id) from %1").arg(m_table));
            m_adding = false;
            requery(0);
            setCurrent(rowOfId(id));
            return true;
        } catch (const DbError& e) {
            reportDbError(e.message());
            return false;
        }
    }
    if (!boxesDifferFromRow())
        return true;
    QVariantList values;
    if (const auto refusal = boundValues(values, rowLabel(m_current))) {
        refuse(*refusal);
        return false;
    }
    QStringList sets;
    for (const Binding& b : m_bindings)
        sets << b.field + QStringLiteral("=?");
    const QVariant id = value(m_current, QStringLiteral("id"));
    try {
        JetDb db = boundDb();
        const int row = m_current;
        // The row and every table naming a name it changes, in one transaction.
        std::optional<QString> refusal;
        bool gone = false;
        {
            Transaction tx(db);
            refusal = carryNames(db, row, values);
            if (!refusal) {
                values.append(id);
                gone = db.exec(QStringLiteral("update %1 set %2 where Id=?").arg(m_table, sets.join(u',')), values) == 0;
                if (!gone)
                    tx.commit();
            }
        }
        if (refusal) {
            refuse({*refusal, PromptIcon::Warning, QStringLiteral("orvane")});
            return false;
        }
        if (gone) {
            // Another window deleted the row: the clerk is told, and the list shows what the table holds.
            Prompt::message(QStringLiteral("这一行已不在表中，所作的修改没有保存。"), PromptIcon::Information);
            requery(row);
            return false;
        }
        requery(row);
        setCurrent(rowOfId(id));
        return true;
    } catch (const DbError& e) {
        reportDbError(e.message());
        return false;
    }
}

void BoundListEditor::moveFirst() {
    if (storePending(true))
        setCurrent(0);
}

void BoundListEditor::movePrevious() {
    if (storePending(true))
        setCurrent(qMax(0, m_current - 1));
}

void BoundListEditor::moveNext() {
    if (storePending(true))
        setCurrent(qMin(m_model->rowCount() - 1, m_current + 1));
}

void BoundListEditor::moveLast() {
    if (storePending(true))
        setCurrent(m_model->rowCount() - 1);
}

void BoundListEditor::selectRow(int row) {
    // Storing reads the list again, which may reorder it: the clicked row is found by its key.
    const QVariant id = value(row, QStringLiteral("id"));
    if (storePending(true))
        setCurrent(id.isValid() ? rowOfId(id) : row);
    else
        highlightCurrent(); // the list stays on the row the boxes show
}

void BoundListEditor::addRow() {
    // A blank new row still pending is given up without a word, as the add's own store is.
    if (!storePending(false))
        return;
    m_buttons[3]->setEnabled(false);
    m_buttons[2]->setEnabled(false);
    showTip(Tip::Opened);
    if (m_addFocus)
        m_addFocus->setFocus();
    // A new blank row waits for the boxes to be filled; it is stored when
    // another row is made current (a blank one cannot be stored).
    m_adding = true;
    m_current = -1;
    highlightCurrent();
    for (const Binding& b : m_bindings)
        setBoxText(b, QString());
}

void BoundListEditor::modifyRow() { storePending(true); }

void BoundListEditor::deleteRow() {
    if (m_current < 0)
        return;
    if (m_deleteStyle != DeleteStyle::DeleteOnly && !storePending(true))
        return;
    const int row = m_current;
    const QVariant id = value(row, QStringLiteral("id"));
    try {
        JetDb db = boundDb();
        // What still names the row goes with it, once the clerk has agreed.
        const QString goesWith = ListDeletes::question(db, m_table, id);
        if (!goesWith.isEmpty() && !Prompt::question(goesWith, PromptIcon::Question, QStringLiteral("orvane")))
            return;
        if (ListDeletes::remove(db, m_table, id) == 0)
            Prompt::message(QStringLiteral("这一行已不在表中，没有删除任何数据。"), PromptIcon::Information);
    } catch (const DbError& e) {
        reportDbError(e.message());
        return;
    }
    // The row that followed the deleted one becomes current.
    requery(row);
}

bool BoundListEditor::namesPresent() {
    requery(m_current); // the check reads the table, as the members' checks do
    for (const Binding& b : m_bindings) {
        if (!b.required())
            continue;
        QList<int> nameless;
        for (int r = 0; r < rowCount(); ++r)
            if (NameForms::nameForm(value(r, b.field).toString()).isEmpty())
                nameless << r;
        if (nameless.isEmpty())
            continue;
        constexpr int kNamed = 10; // more rows are counted, not named
        QStringList rows;
        for (int i = 0; i < nameless.size() && i < kNamed; ++i)
            rows << rowLabel(nameless[i]);
        QString which = rows.join(QStringLiteral("、"));
        if (nameless.size() > kNamed)
            which += QStringLiteral("等%1行").arg(nameless.size());
        Prompt::message(QStringLiteral("%1的%2不能为空，请%3%2，或删除%4。")
                            .arg(which, b.what, fillIn(b.box),
                                 nameless.size() == 1 ? QStringLiteral("这一行") : QStringLiteral("这些行")),
                        PromptIcon::Warning, QStringLiteral("orvane"));
        reopen(nameless.first(), Tip::Mending);
        return false;
    }
    return true;
}

void BoundListEditor::closeClicked() {
    if (!storePending(false) || !namesPresent())
        return;
    if (closeCheck())
        close();
}

void BoundListEditor::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow()) {
        if (m_leftForOtherWindow)
            refresh();
        m_leftForOtherWindow = false;
    } else {
        // Coming back from another window of the program reads the rows again;
        // coming back from a message box or input box of this window does not.
        QWidget* now = QApplication::activeWindow();
        m_leftForOtherWindow = now && !qobject_cast<QMessageBox*>(now) && !qobject_cast<QInputDialog*>(now) &&
                               !qobject_cast<QFileDialog*>(now);
    }
}

void BoundListEditor::closeEvent(QCloseEvent* e) {
    // A typed row is stored rather than lost; a blank new row is dropped.
    m_inCloseEvent = true;
    storePending(false);
    unsetCursor();
    QDialog::closeEvent(e); // hides through reject()
    m_inCloseEvent = false;
}

void BoundListEditor::reject() {
    if (m_inCloseEvent)
        QDialog::reject();
    else
        close();
}

} // namespace orv
