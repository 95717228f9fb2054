// The main window comes back where the user left it: position, size and
// maximised state survive a restart, and a damaged stored value falls back to
// the plain size keys instead of misplacing the window.
#include "core/settings/app_settings.h"
#include "core/settings/c_register.h"
#include "gui/app/recording_prompter.h"
#include "gui/app/window_placement.h"

#include <QDateTime>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx;

namespace {
// The same key is used by both frames and by AppSettings, so they read and write one set of
// values.
const QString kAppKey = QStringLiteral("Software\\QDX\\PlacementTest");
}

class WindowPlacementTest : public QObject {
    Q_OBJECT

    // A main window as the terminal builds it, placed from the settings.
    struct Frame {
        // Members are built in declaration order (window, area, placement). The area therefore
        // exists, parented to the window, before placement takes a reference to it.
        explicit Frame(Prompter& prompter)
            : area(new QMdiArea(&window)), placement(window, *area, kAppKey, prompter)
        {
            window.setCentralWidget(area);
        }
        QMainWindow window;
        QMdiArea* area;
        WindowPlacement placement;
    };

private Q_SLOTS:
    void init()
    {
        QVERIFY(dir_.isValid());
        // The time in the name gives each call a fresh, empty store. The placement test calls
        // init() again at the top of each round.
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store-%1.ini")
                                                   .arg(QDateTime::currentMSecsSinceEpoch())));
    }

    void positionSizeAndStateSurviveARestart()
    {
        for (const bool maximized : {false, true}) {
            init();
            {
                Frame first(prompter_);
                first.placement.restore();
                first.window.showNormal();
                // The window is shown normal first, so this geometry becomes the normal geometry.
                // Maximising afterwards keeps it underneath.
                first.window.setGeometry(QRect(QPoint(37, 41), QSize(640, 420)));
                if (maximized)
                    first.window.showMaximized();
                // Pending show and resize events are applied here so that save() reads the final
                // state.
                QCoreApplication::processEvents();
                first.placement.save(1);
            }
            Frame second(prompter_);
            second.placement.restore();
            second.window.show();
            QCoreApplication::processEvents();
            QCOMPARE(second.window.isMaximized(), maximized);
            if (!maximized) {
                QCOMPARE(second.window.geometry().topLeft(), QPoint(37, 41));
                QCOMPARE(second.window.size(), QSize(640, 420));
            }
        }
    }

    void damagedGeometryFallsBackToTheSizeKeys()
    {
        AppSettings settings(kAppKey);
        settings.setMainWindowSize(QSize(700, 500));
        settings.setMainWindowMaximized(false);
        // The three values are invalid text, a very short value and an overlong one. Each must
        // leave the window at the 700x500 from the size keys and not maximised.
        for (const QString& stored : {QStringLiteral("not base64!"), QStringLiteral("AAAA"),
                                      QString(5000, QLatin1Char('A'))}) {
            QVERIFY(C_REGISTER::writeOneText(kAppKey, QStringLiteral("Geometry"), stored));
            Frame frame(prompter_);
            frame.placement.restore();
            QCOMPARE(frame.window.size(), QSize(700, 500));
            QVERIFY(!frame.window.isMaximized());
        }
    }

private:
    QTemporaryDir dir_;
    RecordingPrompter prompter_;
};

QTEST_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
