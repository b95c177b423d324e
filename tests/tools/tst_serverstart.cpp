// Start-up on a data folder whose cvd.conn names a server: cvd.conn wins
// over a cvd.mdb beside it; a server that cannot be reached, a connection
// string that holds a password or is none, a refused login and a server
// without the program's tables each give one message that names the server
// (never a password), and the program ends.  (Starting on a server with the
// tables: every *_server test of the windows.)
#include "base/globals.h"
#include "db/database.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/startup.h"
#include "support/fixturedb.h"
#include "support/mainwindowfixture.h"
#include "support/testbackend.h"
#include "support/testfiles.h"
#include "support/testmain.h"
#include "tools/emptyserver.h"

#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace cvd;
using namespace Qt::StringLiterals;

class tst_serverstart : public QObject {
    Q_OBJECT

private slots:
    void init() { resetProgramValues(); }

    // Each refusal: one critical message with its title, naming cvd.conn
    // and the server as the engine names it, and what to do; the program
    // ends with status 1; the cvd.mdb beside cvd.conn is not opened.
    void refused_data()
    {
        QTest::addColumn<QString>("conn");  // cvd.conn's contents; "server:" + options on the test server
        QTest::addColumn<QStringList>("shown"); // in "title: text"
        const QString reach = u"Cannot Reach Database Server: "_s;
        QTest::newRow("unreachable") << u"# the help desk's server\n\nhost=/nonexistent dbname=x\n"_s
                                     << QStringList{reach, u"x on /nonexistent"_s, u"postgresql://"_s};
        QTest::newRow("password") << u"postgresql://helpdesk:s3cret@localhost/calvedon"_s
                                  << QStringList{reach, u"holds a password"_s, u"~/.pgpass"_s};
        QTest::newRow("no connection string") << u"host=/nonexistent dbname"_s << QStringList{reach, u"not a connection string"_s};
        QTest::newRow("comments only") << u"# nothing here yet\n"_s << QStringList{reach, u"names no database server"_s};
        QTest::newRow("login refused") << u"server: user=nosuchdesk"_s
                                       << QStringList{u"Database Server Login Refused: "_s, u"as nosuchdesk"_s, u"~/.pgpass"_s};
        QTest::newRow("no such database") << u"server: dbname=nosuchdb"_s
                                          << QStringList{u"Database Not Found: "_s, u"does not exist on its server"_s,
                                                         u"has no database nosuchdb"_s, u"cvdtool create "_s};
        QTest::newRow("no tables") << u"server:"_s << QStringList{u"Cannot Use Database Server: "_s, u"does not hold the tables"_s,
                                                                  u"cvdtool create "_s, u"cvdtool copy "_s};
    }
    void refused()
    {
        QFETCH(QString, conn);
        QFETCH(QStringList, shown);
        std::optional<test::EmptyServerDb> server;
        if (conn.startsWith(u"server:"_s)) {
            if (!test::serverMode())
                QSKIP("on the test server only");
            conn = server.emplace().conninfo() + conn.mid(7);
        }
        QTemporaryDir dir;
        const QString mdb = test::createFixtureDb(dir.path(), test::Engine::File), connPath = dir.filePath(u"cvd.conn"_s);
        QVERIFY(test::writeFile(connPath, conn.toUtf8()));
        const QByteArray before = test::fileBytes(mdb);
        test::ScriptedPlatform p;
        {
            frmMain w;
            QVERIFY_THROWS_EXCEPTION(ProgramEnded, startUp(w, u"-d "_s + dir.path()));
        }
        QVERIFY(DatabasePath == connPath && !MainDb && p.exitCode == 1);
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(p.messages[0].icon(), Mb::Critical);
        const QString told = p.messages[0].title + u": "_s + p.messages[0].text;
        for (const QString& s : shown + QStringList{connPath})
            QVERIFY2(told.contains(s), qPrintable(s + u"\n"_s + told));
        QVERIFY2(!told.contains(u"s3cret"_s), qPrintable(told));
        QCOMPARE(test::fileBytes(mdb), before);
    }
};

CVD_TEST_MAIN(tst_serverstart)
#include "tst_serverstart.moc"
