// A seeded monkey over the three windows: random keys, clicks and focus changes
// with the real boxes, checking after every event that the main window stands
// in one of its modes and that no handler failed.
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <limits>
#include <map>
#include <vector>

#include "fixture_register.h"
#include "rules/messages.h"
#include "ui/controls/failure.h"

using namespace velmoro::ui;
using velmoro::ui::testing::RegisterWindows;
using velmoro::ui::testing::ShownControls;
using velmoro::ui::testing::Sorted;

namespace {

const QStringList kResultLabels = {"StaticText1",      "StaticText2",    "StaticTextdata",
                                   "StaticTextluogo",  "StaticTextnome", "StaticTextsesso",
                                   "statictextcognome"};

const QStringList& ModeNames() {
    static const QStringList names = {"ComputeEntry", "ComputeEntry", "ComputeShown",
                                      "VerifyEntry",  "VerifyShown",  "VerifyShown"};
    return names;
}

// The controls of the four modes, in the order of ModeNames; the suggestion grid may stand open in
// the compute entry, the omocodia notice in a verify result.
const std::vector<QStringList>& Modes() {
    static const std::vector<QStringList> modes = [] {
        const QStringList computeEntry = {"Image1",  "SpeedButton1", "partitaiva", "sesso",
                                          "Cognome", "Nome",         "comune",     "datanasc",
                                          "BitBtn1", "BitBtn3"};
        const QStringList verifyShown = QStringList{"Image1", "BitBtn6"} + kResultLabels;
        return std::vector<QStringList>{
            Sorted(computeEntry),
            Sorted(computeEntry + QStringList{"DBGrid1"}),
            Sorted(QStringList{"Image1", "SpeedButton2", "BitBtn2", "Memo1"} + kResultLabels),
            Sorted({"Image1", "SpeedButton1", "partitaiva", "MaskEdit1", "BitBtn4", "BitBtn5"}),
            Sorted(verifyShown),
            Sorted(verifyShown + QStringList{"Memo2"}),
        };
    }();
    return modes;
}

// The texts a box may show: the masked fields' refusal to be left unfilled,
// which comes back on every attempt to leave, and the one message of a
// computation.
bool IsExpectedBox(const QString& text) {
    return text == FailureText(
                       QStringLiteral("Invalid input value.  Use escape key to abandon changes")) ||
           text == QString::fromUtf8(velmoro::rules::PlaceAmbiguousMessage.data(),
                                     qsizetype(velmoro::rules::PlaceAmbiguousMessage.size()));
}

struct Key {
    Qt::Key key;
    QString text;
};

// Letters and digits a clerk types, the keys that move, confirm and abandon,
// and the five accented vowels of the Italian keyboard.
const std::vector<Key>& Keys() {
    static const std::vector<Key> keys = [] {
        std::vector<Key> all;
        for (char c = 'A'; c <= 'Z'; ++c) {
            all.push_back({Qt::Key(c), QString(QChar(c)).toLower()});
        }
        for (char c = '0'; c <= '9'; ++c) {
            all.push_back({Qt::Key(c), QString(QChar(c))});
        }
        for (const char* symbol : {"'", "/", " ", "%", "_"}) {
            all.push_back({Qt::Key(symbol[0]), QString::fromLatin1(symbol)});
        }
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter,
                            Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
                            Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_Down}) {
            all.push_back({key, {}});
        }
        all.push_back({Qt::Key_Egrave, QStringLiteral("\u00E8")});
        all.push_back({Qt::Key_Agrave, QStringLiteral("\u00E0")});
        all.push_back({Qt::Key_Igrave, QStringLiteral("\u00EC")});
        all.push_back({Qt::Key_Ograve, QStringLiteral("\u00F2")});
        all.push_back({Qt::Key_Ugrave, QStringLiteral("\u00F9")});
        return all;
    }();
    return keys;
}

// The monkey itself: one random event at a time, each next one queued before
// the current one runs, so that it also runs inside the nested loop of a box
// or a window that the current event opens.
class Monkey {
  public:
    Monkey(RegisterWindows& windows, quint64 seed, int events)
        : windows_(windows), seed_(seed), random_(Generator(seed)), events_(events) {}

    // Runs every event, then closes every window the events opened; the first
    // problem found, or an empty text. A run that outlasts its time limit stops
    // there, whatever nested loop it is in, and says so.
    QString run(std::chrono::milliseconds limit) {
        QEventLoop loop;
        loop_ = &loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [this, limit] {
            fail(QStringLiteral("the run took more than %1 s").arg(limit.count() / 1000));
            startClosing();
        });
        QObject::connect(&sweeper_, &QTimer::timeout, [this] { closeOpenWindows(); });
        sweeper_.setInterval(5);
        deadline.start(limit);
        QTimer::singleShot(0, [this] { step(); });
        loop.exec();
        sweeper_.stop();
        deadline.stop();
        loop_ = nullptr;
        return problem_;
    }

    // Whether a window or a pop-up other than the main window is still open.
    static QString leftOpen() {
        QStringList open;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && qobject_cast<TForm1*>(window) == nullptr &&
                window->windowType() != Qt::ToolTip) {
                open << (window->objectName().isEmpty()
                             ? QString::fromLatin1(window->metaObject()->className())
                             : window->objectName());
            }
        }
        return open.join(QLatin1Char(' '));
    }

    // Every box that is shown, with its text.
    void boxShown(const QString& text) {
        ++boxes_;
        if (!IsExpectedBox(text)) {
            fail(QStringLiteral("a handler failure was reported: ") + text);
        }
        if (!acting_.empty()) {
            ++acting_.back().boxes;
        }
        // A box that comes back while it is being closed never lets the user out.
        if (!acting_.empty() && acting_.back().onBox) {
            fail(QStringLiteral("a box reopened itself as it was closed: ") + text);
        }
    }

  private:
    void step() {
        if (closing_) {
            return;
        }
        if (done_ >= events_ || !problem_.isEmpty()) {
            startClosing();
            return;
        }
        ++done_;
        QTimer::singleShot(0, [this] { step(); });
        const QString action = act();
        if (!windows_.form1->isVisible()) {
            fail(QStringLiteral("the main window went away after ") + action);
        }
        const QStringList shown = ShownControls(*windows_.form1);
        const auto mode = std::find(Modes().begin(), Modes().end(), shown);
        if (mode != Modes().end()) {
            ++eventsInMode_[ModeNames().at(mode - Modes().begin())];
        }
        ++eventsInWindow_[QString::fromLatin1(target()->metaObject()->className())];
        if (mode == Modes().end()) {
            fail(QStringLiteral("after ") + action + QStringLiteral(" the main window shows ") +
                 shown.join(QLatin1Char(' ')));
        }
    }

    // From here on no event is sent: every open box, pop-up and window is
    // closed, innermost first, and closed again should an event that was under
    // way (the second click of a double click) open it anew, until the run's
    // own loop has ended.
    void startClosing() {
        if (closing_) {
            return;
        }
        closing_ = true;
        sweeper_.start();
        closeOpenWindows();
    }

    void closeOpenWindows() {
        QWidget* open = QApplication::activePopupWidget();
        if (open == nullptr) {
            open = QApplication::activeModalWidget();
        }
        if (open == nullptr) {
            if (loop_ != nullptr) {
                loop_->quit();
            }
            return;
        }
        if (++closings_ > 1000) {
            // A box that comes back for ever: nothing more can run.
            qFatal(
                "seed %llu (replay with VELMORO_MONKEY_SEED=%llu): %s; a window cannot be closed",
                static_cast<unsigned long long>(seed_), static_cast<unsigned long long>(seed_),
                qPrintable(problem_));
        }
        open->close();
    }

    void fail(const QString& what) {
        if (problem_.isEmpty()) {
            problem_ = QStringLiteral("event %1: %2").arg(done_).arg(what);
        }
    }

    int below(int n) { return int(random_.bounded(quint32(n))); }

    // The window that takes the user's events now: an open drop-down, box or
    // modal window, else the main window.
    QWidget* target() const {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            return popup;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            return modal;
        }
        return windows_.form1.get();
    }

    QList<QWidget*> visibleControls(QWidget* window) const {
        QList<QWidget*> controls;
        for (QWidget* control : window->findChildren<QWidget*>()) {
            if (control->isVisible() && control->isEnabled() && control->window() == window) {
                controls.append(control);
            }
        }
        return controls;
    }

    QString act() {
        QWidget* window = target();
        // The offscreen platform has no window manager, which would give the
        // window the user works in the keys when another one goes away.
        if (QApplication::activePopupWidget() == nullptr &&
            QApplication::activeWindow() != window) {
            window->activateWindow();
        }
        // A window left open long enough is closed by its title bar's button.
        modalSteps_ = window == windows_.form1.get() ? 0 : modalSteps_ + 1;
        acting_.push_back({qobject_cast<QMessageBox*>(window) != nullptr, 0});
        const QString name = window->objectName().isEmpty()
                                 ? QString::fromLatin1(window->metaObject()->className())
                                 : window->objectName();
        QString action;
        const int kind = below(100);
        const bool twoClicks = kind >= 85 && kind < 90;
        if (modalSteps_ > 30 && window != windows_.form1.get()) {
            action = QStringLiteral("closing ") + name;
            window->close();
        } else if (kind < 55) {
            action = pressKey(window) + QStringLiteral(" in ") + name;
        } else if (kind < 59) {
            action = typeWord() + QStringLiteral(" in ") + name;
        } else if (kind < 60 && window == windows_.form1.get()) {
            action = fillPerson();
        } else if (kind < 85) {
            action = click(window, false) + QStringLiteral(" in ") + name;
        } else if (kind < 90) {
            action = click(window, true) + QStringLiteral(" in ") + name;
        } else {
            const QList<QWidget*> controls = visibleControls(window);
            QWidget* control = controls.isEmpty() ? window : controls.at(below(controls.size()));
            action =
                QStringLiteral("focus to ") + control->objectName() + QStringLiteral(" in ") + name;
            control->setFocus(Qt::OtherFocusReason);
        }
        // Events of the nested loops count as their own; this one opened at
        // most one box for each click it made.
        if (acting_.back().boxes > (twoClicks ? 2 : 1)) {
            fail(QStringLiteral("boxes kept opening after ") + action);
        }
        acting_.pop_back();
        return action;
    }

    QString pressKey(QWidget* window) {
        const Key& key = Keys().at(below(int(Keys().size())));
        QWidget* focused = QApplication::focusWidget();
        QPointer<QWidget> receiver =
            focused != nullptr && focused->window() == window ? focused : window;
        const Qt::KeyboardModifiers modifiers =
            key.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
        const QString what = QStringLiteral("key %1").arg(int(key.key), 0, 16);
        QTest::sendKeyEvent(QTest::Press, receiver, key.key, key.text, modifiers);
        // The release goes where the focus is by then, as the keyboard's does.
        QWidget* after = QApplication::focusWidget();
        QWidget* releaseTo = after != nullptr ? after : target();
        QTest::sendKeyEvent(QTest::Release, releaseTo, key.key, key.text, modifiers);
        return what;
    }

    // A whole word that the fields accept, so that commands also succeed.
    QString typeWord() {
        static const QStringList words = {
            "ROSSI",    "MARIO",           "ROMA",        "CASTRO",           "FORLI",
            "01011980", "29022000",        "31121999",    "PRVSMP80A01H501R", "PRVSMPULALMHRLMA",
            "CNTMRA",   "PRVSMP80A01H501", "12345678903", "00000000000"};
        const QString word = words.at(below(int(words.size())));
        typeText(word);
        return QStringLiteral("typing ") + word;
    }

    // Types a whole person into the compute fields, each after a click in it.
    QString fillPerson() {
        TForm1& form = *windows_.form1;
        const QString comune = below(4) == 0 ? QStringLiteral("CASTRO") : QStringLiteral("ROMA");
        const std::pair<QWidget*, QString> fields[] = {{form.Cognome, "ROSSI"},
                                                       {form.Nome, "MARIO"},
                                                       {form.datanasc, "01011980"},
                                                       {form.comune, comune}};
        for (const auto& [field, text] : fields) {
            if (!field->isVisible() || target() != &form) {
                break;
            }
            QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier,
                              QPoint(2, field->height() / 2));
            field->setFocus(Qt::MouseFocusReason);
            typeText(text);
        }
        if (below(2) == 0 && target() == &form) {
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused != nullptr ? focused : &form, Qt::Key_Return);
            return QStringLiteral("computing a person born in ") + comune;
        }
        return QStringLiteral("filling a person born in ") + comune;
    }

    void typeText(const QString& text) {
        QWidget* focused = QApplication::focusWidget();
        QWidget* receiver = focused != nullptr ? focused : target();
        for (const QChar c : text) {
            const auto key = Qt::Key(c.unicode());
            QTest::sendKeyEvent(QTest::Press, receiver, key, QString(c).toLower(), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, receiver, key, QString(c).toLower(),
                                Qt::NoModifier);
        }
    }

    QString click(QWidget* window, bool twice) {
        const QList<QWidget*> controls = visibleControls(window);
        QWidget* control =
            controls.isEmpty() || below(10) == 0 ? window : controls.at(below(controls.size()));
        const QPoint at(below(std::max(1, control->width())),
                        below(std::max(1, control->height())));
        const QString what =
            QStringLiteral("%1 on %2 at %3,%4")
                .arg(twice ? QStringLiteral("double click") : QStringLiteral("click"),
                     control->objectName().isEmpty()
                         ? QString::fromLatin1(control->metaObject()->className())
                         : control->objectName())
                .arg(at.x())
                .arg(at.y());
        if (twice) {
            QTest::mouseDClick(control, Qt::LeftButton, Qt::NoModifier, at);
        } else {
            QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
        }
        return what;
    }

    // A seed of 32 bits seeds the generator as it always did, so that the seeds
    // found so far replay the same events; a longer one seeds it with both halves.
    static QRandomGenerator Generator(quint64 seed) {
        if (seed <= std::numeric_limits<quint32>::max()) {
            return QRandomGenerator(quint32(seed));
        }
        const quint32 halves[] = {quint32(seed), quint32(seed >> 32)};
        return QRandomGenerator(halves, 2);
    }

    RegisterWindows& windows_;
    quint64 seed_;
    QRandomGenerator random_;
    int events_;
    int done_ = 0;
    int boxes_ = 0;
    int modalSteps_ = 0;
    int closings_ = 0;
    // The events under way, innermost last: whether each went to a box, and
    // how many boxes it opened.
    struct Acting {
        bool onBox;
        int boxes;
    };
    std::vector<Acting> acting_;
    std::map<QString, int> eventsInMode_;
    std::map<QString, int> eventsInWindow_;
    bool closing_ = false;
    QTimer sweeper_;
    QString problem_;
    QEventLoop* loop_ = nullptr;

  public:
    // How many events ended in each mode, and went to each kind of window.
    QString coverage() const {
        QStringList parts;
        for (const auto& [name, count] : eventsInMode_) {
            parts << QStringLiteral("%1 %2").arg(name).arg(count);
        }
        for (const auto& [name, count] : eventsInWindow_) {
            parts << QStringLiteral("%1 %2").arg(name).arg(count);
        }
        return parts.join(QStringLiteral(", ")) + QStringLiteral(", boxes %1").arg(boxes_);
    }
};

// Tells the monkey of every box shown.
class BoxWatch : public QObject {
  public:
    explicit BoxWatch(Monkey& monkey) : monkey_(monkey) { qApp->installEventFilter(this); }
    ~BoxWatch() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                monkey_.boxShown(box->text());
            }
        }
        return false;
    }

  private:
    Monkey& monkey_;
};

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT
  private slots:
    void keepsTheModesAndReportsNoFailure_data();
    void keepsTheModesAndReportsNoFailure();
};

void MonkeyTest::keepsTheModesAndReportsNoFailure_data() {
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<QString>("given");  // the environment's text, when it is not a seed
    // VELMORO_MONKEY_SEED replays one seed, VELMORO_MONKEY_EVENTS sets the length.
    if (qEnvironmentVariableIsSet("VELMORO_MONKEY_SEED")) {
        const QByteArray text = qgetenv("VELMORO_MONKEY_SEED").trimmed();
        bool number = false;
        const quint64 seed = text.toULongLong(&number, 10);
        QTest::newRow("given seed") << seed << (number ? QString() : QString::fromLocal8Bit(text));
        return;
    }
    // 8675309 once left the list over a result; 314159 once stopped between the
    // two clicks of a double click with a window open; the last seed needs all 64 bits.
    for (quint64 s : {quint64{1}, quint64{2}, quint64{3}, quint64{4}, quint64{5}, quint64{8675309},
                      quint64{314159}, quint64{0x9E3779B97F4A7C15}}) {
        QTest::newRow(QByteArray::number(s).constData()) << s << QString();
    }
}

void MonkeyTest::keepsTheModesAndReportsNoFailure() {
    QFETCH(quint64, seed);
    QFETCH(QString, given);
    if (!given.isEmpty()) {
        QFAIL(qPrintable(QStringLiteral("VELMORO_MONKEY_SEED is not a number from 0 to "
                                        "18446744073709551615: ") +
                         given));
    }
    bool set = false;
    int events = qEnvironmentVariableIntValue("VELMORO_MONKEY_EVENTS", &set);
    if (!set || events <= 0) {
        events = 2000;
    }
    RegisterWindows windows;
    QVERIFY(windows.started);
    // The real boxes, which the monkey has to close as a user would.
    const BoxPresenter failures = SetFailurePresenter({});
    const BoxPresenter messages = SetMessagePresenter({});
    Monkey monkey(windows, seed, events);
    QString problem;
    {
        BoxWatch watch(monkey);
        problem = monkey.run(std::chrono::minutes(1));
    }
    qInfo("%s", qPrintable(monkey.coverage()));
    SetFailurePresenter(failures);
    SetMessagePresenter(messages);
    if (problem.isEmpty() && !Monkey::leftOpen().isEmpty()) {
        problem = QStringLiteral("left open: ") + Monkey::leftOpen();
    }
    if (!problem.isEmpty()) {
        QFAIL(qPrintable(QStringLiteral("seed %1 (replay with VELMORO_MONKEY_SEED=%1): %2")
                             .arg(seed)
                             .arg(problem)));
    }
}

QTEST_MAIN(MonkeyTest)
#include "test_monkey.moc"
