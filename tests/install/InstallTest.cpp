// What `cmake --install` put into the test's prefix: the programs and their manual pages, the desktop
// entry, the icon, the MIME type, the store listing, the sample tracks and the user guide, each checked by
// the tool a desktop checks it with, and the programs run from a copy of the prefix elsewhere.
#include "ProcessRun.h"
#include "app/TrackFolders.h"
#include "app/UserGuide.h"
#include "files/TrackFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

// The program's resources live in its static library, where nothing of this test refers to them.
static QByteArray WindowIcon() {
    Q_INIT_RESOURCE(zephyrant);
    return ReadWholeFile(":/icons/zephyrant.svg");
}

#ifndef ZEPHYRANT_PYTHON_FILES
#define ZEPHYRANT_PYTHON_FILES 0
#endif

namespace {

const QString Prefix = QStringLiteral(ZEPHYRANT_INSTALLED);
const std::string TrackType = "application/x-zephyrant-track";
const QStringList SampleTracks{"camelback.coaster", "flyoff.coaster", "loop.coaster"};
const QStringList Programs{"zephyrant", "zephyrant-ride"};
const QString StoreListing = QStringLiteral("share/metainfo/" ZEPHYRANT_APP_ID ".metainfo.xml");

QString Installed(const QString& path) {
    return Prefix + '/' + path;
}

struct TRun {
    int ExitCode = -1;
    QString Out;
};

// Output and errors together, which the validators use alike.
TRun RunTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    TRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return run;
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

TEST(InstallTest, EveryPartIsInItsPlace) {
    const struct {
        const char* Path;
        bool Executable;
    } parts[] = {
        {"bin/zephyrant", true},
        {"bin/zephyrant-ride", true},
        {"share/applications/zephyrant.desktop", false},
        {"share/icons/hicolor/scalable/apps/zephyrant.svg", false},
        {"share/mime/packages/zephyrant.xml", false},
        {"share/man/man1/zephyrant.1.gz", false},
        {"share/man/man1/zephyrant-ride.1.gz", false},
        {"share/metainfo/" ZEPHYRANT_APP_ID ".metainfo.xml", false},
        {"share/zephyrant/guide/guide.md", false},
        {"share/doc/zephyrant/copyright", false},
        {"share/doc/zephyrant/changelog.Debian.gz", false},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.Path);
        const QFileInfo file(Installed(part.Path));
        EXPECT_TRUE(file.isFile());
        EXPECT_EQ(file.isExecutable(), part.Executable);
    }
    const QDir tracks(Installed("share/zephyrant/tracks"));
    EXPECT_EQ(tracks.entryList(QDir::Files), SampleTracks);
    for (const QString& track : SampleTracks)
        EXPECT_EQ(ReadWholeFile(tracks.filePath(track)),
                  ReadWholeFile(ZEPHYRANT_SOURCE_DIR "/tracks/" + track))
            << track.toStdString();
    EXPECT_EQ(ReadWholeFile(Installed("share/icons/hicolor/scalable/apps/zephyrant.svg")), WindowIcon())
        << "the window's icon is the installed one";
}

TEST(InstallTest, DesktopEntryIsValidAndOpensTrackFiles) {
    const QString entry = Installed("share/applications/zephyrant.desktop");
    const TRun validate = RunTool("desktop-file-validate", {entry});
    EXPECT_EQ(validate.ExitCode, 0);
    EXPECT_EQ(validate.Out, QString()) << "not even a hint";
    const QStringList lines = QString::fromUtf8(ReadWholeFile(entry)).split('\n');
    for (const char* line :
         {"Exec=zephyrant %f", "Icon=zephyrant", "MimeType=application/x-zephyrant-track;"})
        EXPECT_TRUE(lines.contains(line)) << line;
}

TEST(InstallTest, IconAndMimePackageAreWellFormed) {
    for (const char* file :
         {"share/mime/packages/zephyrant.xml", "share/icons/hicolor/scalable/apps/zephyrant.svg"}) {
        SCOPED_TRACE(file);
        const TRun lint = RunTool("xmllint", {"--noout", Installed(file)});
        EXPECT_EQ(lint.ExitCode, 0);
        EXPECT_EQ(lint.Out, QString());
    }
}

// The desktop's own tool compiles the package without a complaint, into a copy of the prefix's folder.
TEST(InstallTest, MimeDatabaseToolTakesThePackage) {
    const QTemporaryDir mime;
    QDir().mkpath(mime.filePath("packages"));
    QFile::copy(Installed("share/mime/packages/zephyrant.xml"), mime.filePath("packages/zephyrant.xml"));
    const TRun update = RunTool("update-mime-database", {"-V", mime.path()});
    EXPECT_EQ(update.ExitCode, 0) << update.Out.toStdString();
    EXPECT_FALSE(update.Out.contains("Error", Qt::CaseInsensitive)) << update.Out.toStdString();
    EXPECT_TRUE(ReadWholeFile(mime.filePath("globs2")).contains("application/x-zephyrant-track:*.coaster"));
    EXPECT_TRUE(ReadWholeFile(mime.filePath("magic")).contains("\x04V6.0"));
}

// With the prefix's data folder before the system's, Qt reads the installed package.
TEST(InstallTest, TrackFilesAreKnownByNameAndByContent) {
    qputenv("XDG_DATA_DIRS", (Prefix + "/share:/usr/share").toLocal8Bit());
    const QMimeDatabase types;
    EXPECT_EQ(types.mimeTypeForFile("any.coaster", QMimeDatabase::MatchExtension).name().toStdString(),
              TrackType);
    const QByteArray loop = ReadWholeFile(Installed("share/zephyrant/tracks/loop.coaster"));
    ASSERT_TRUE(loop.startsWith("\x04V6.0"));
    EXPECT_EQ(types.mimeTypeForData(loop).name().toStdString(), TrackType);
    const QTemporaryDir dir;
    const QString unnamed = dir.filePath("my track");
    QFile::copy(Installed("share/zephyrant/tracks/loop.coaster"), unnamed);
    EXPECT_EQ(types.mimeTypeForFile(unnamed).name().toStdString(), TrackType);
    EXPECT_NE(types.mimeTypeForData(QByteArray("\x04V5.0 not ours")).name().toStdString(), TrackType);
}

// A copy of the prefix in another place works alone: the programs start, the runner rides an installed
// sample, and the program's own lookup finds the installed samples.
TEST(InstallTest, ProgramsRunFromACopyOfThePrefix) {
    const QTemporaryDir copy;
    ASSERT_EQ(RunTool("cp", {"-a", Prefix + "/.", copy.path()}).ExitCode, 0);
    const QString bin = copy.filePath("bin");
    const TRun version = RunTool(bin + "/zephyrant", {"--version"});
    EXPECT_EQ(version.Out, "zephyrant " ZEPHYRANT_VERSION "\n");
    const QString samples = SampleTracksDir(bin);
    EXPECT_EQ(samples, QDir::cleanPath(copy.filePath("share/zephyrant/tracks")) + '/');
    const TRun ride = RunTool(bin + "/zephyrant-ride", {"--summary", samples + "loop.coaster"});
    EXPECT_EQ(ride.ExitCode, 0) << ride.Out.toStdString();
    EXPECT_TRUE(ride.Out.contains("Steps: ")) << ride.Out.toStdString();
}

TEST(InstallTest, NothingInstalledNamesTheBuildOrTheSourceTree) {
#ifdef ZEPHYRANT_SANITIZED
    GTEST_SKIP() << "the sanitizers keep the source files' names for their reports";
#endif
    int files = 0;
    for (QDirIterator it(Prefix, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); ++files) {
        const QString path = it.next();
        const QByteArray bytes = ReadWholeFile(path);
        EXPECT_FALSE(bytes.contains(ZEPHYRANT_BUILD_DIR)) << path.toStdString();
        EXPECT_FALSE(bytes.contains(ZEPHYRANT_SOURCE_DIR)) << path.toStdString();
    }
    // The Python package too, where it is built.
    EXPECT_EQ(files, 14 + QDir(ZEPHYRANT_SOURCE_DIR "/docs/images").entryList(QDir::Files).size() +
                         ZEPHYRANT_PYTHON_FILES);
}

// The store listing passes the store's own validator at its strictest, and names what the install holds:
// the desktop entry, the track files' type, this version and, as its screenshots, the guide's pictures.
TEST(InstallTest, StoreListingIsValidAndNamesTheInstalledParts) {
    const TRun validate = RunTool("appstreamcli", {"validate", "--pedantic", "--no-net", Installed(StoreListing)});
    EXPECT_EQ(validate.ExitCode, 0) << validate.Out.toStdString();
    EXPECT_FALSE(validate.Out.contains(QRegularExpression("^[EWIP]: ", QRegularExpression::MultilineOption)))
        << validate.Out.toStdString();

    QXmlStreamReader xml(ReadWholeFile(Installed(StoreListing)));
    QStringList launchables, types, releases, screenshots;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"launchable") launchables << xml.readElementText();
        else if (xml.name() == u"mediatype") types << xml.readElementText();
        else if (xml.name() == u"release") releases << xml.attributes().value("version").toString();
        else if (xml.name() == u"image") screenshots << QUrl(xml.readElementText()).fileName();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(launchables, QStringList{"zephyrant.desktop"});
    EXPECT_TRUE(QFileInfo(Installed("share/applications/" + launchables.value(0))).isFile());
    EXPECT_EQ(types, QStringList{QString::fromStdString(TrackType)});
    EXPECT_EQ(releases.value(0), ZEPHYRANT_VERSION) << "the newest release comes first";
    EXPECT_EQ(screenshots.size(), 4);
    for (const QString& picture : screenshots)
        EXPECT_TRUE(QFileInfo(Installed("share/zephyrant/guide/images/" + picture)).isFile())
            << picture.toStdString();
}

// Rendered as lintian renders them, the pages draw no warning from man or groff, and they are made from the
// programs' own help: each names its program's version and its options.
TEST(InstallTest, ManualPagesRenderWithoutWarnings) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("MANWIDTH", "80");
    for (const QString& program : Programs) {
        SCOPED_TRACE(program.toStdString());
        const QString page = Installed("share/man/man1/" + program + ".1.gz");
        const TProcessRun check =
            RunProcess("man", {"--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page}, env, 60000);
        EXPECT_EQ(check.ExitCode, 0);
        EXPECT_EQ(check.Err, QString());
        const TProcessRun text = RunProcess("man", {"-l", page}, env, 60000);
        EXPECT_EQ(text.Err, QString());
        EXPECT_TRUE(text.Out.contains(program + " " ZEPHYRANT_VERSION)) << text.Out.toStdString();
        EXPECT_TRUE(text.Out.contains("--version")) << text.Out.toStdString();
    }
}

// The guide is where the installed program looks for it, and every picture it shows is installed beside it.
TEST(InstallTest, UserGuideAndItsPicturesAreInstalled) {
    const QString guide = UserGuideFile(Installed("bin"));
    ASSERT_EQ(guide, QDir::cleanPath(Installed("share/zephyrant/guide/guide.md")));
    const QString text = QString::fromUtf8(ReadWholeFile(guide));
    const QRegularExpression picture(R"(!\[[^\]]*\]\(([^)]+)\))");
    int pictures = 0;
    for (const QRegularExpressionMatch& m : picture.globalMatch(text)) {
        ++pictures;
        EXPECT_TRUE(QFileInfo(QFileInfo(guide).dir().filePath(m.captured(1))).isFile()) << m.captured(1).toStdString();
    }
    EXPECT_GE(pictures, 4);
}

} // namespace
