// The application package (cmake/Package.cmake) as the host reads it: the zip named
// $KALEIDRA_PACKAGE_ZIP unzips to Kaleidra.bundle/ whose PackageContents.xml is well-formed, names
// files that are all in the bundle, and gives every host series 2022 to 2025 exactly one set of
// plug-in files. The checks are also run on manifests with one fault each, so that each is seen
// to catch its fault.
#include <gtest/gtest.h>
#include <unistd.h>
#include <QFile>
#include <QXmlStreamReader>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFirstYear = 2022;
constexpr int kLastYear = 2025;
const char* const kPluginFiles[] = {"Kaleidra.dlt", "KaleidraUVJitter.dlt"};

struct Component {
    int seriesMin = 0;
    int seriesMax = 0;
    std::vector<std::string> modules;
};

struct Manifest {
    std::map<std::string, std::string> package;  // ApplicationPackage's attributes
    bool companyDetails = false;
    std::vector<Component> components;
};

std::string Text(QStringView s) {
    return s.toString().toStdString();
}

// Reads the manifest; a well-formedness error is added to problems.
Manifest ReadManifest(const fs::path& path, std::vector<std::string>& problems) {
    Manifest manifest;
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        problems.push_back("cannot read " + path.string());
        return manifest;
    }
    QXmlStreamReader xml(&file);
    std::vector<std::string> open;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            const std::string name = Text(xml.name());
            const std::string parent = open.empty() ? "" : open.back();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (name == "ApplicationPackage" && open.empty()) {
                for (const QXmlStreamAttribute& a : attributes) {
                    manifest.package[Text(a.name())] = Text(a.value());
                }
            } else if (name == "CompanyDetails" && parent == "ApplicationPackage") {
                manifest.companyDetails = true;
            } else if (name == "Components" && parent == "ApplicationPackage") {
                manifest.components.emplace_back();
            } else if (name == "RuntimeRequirements" && parent == "Components") {
                manifest.components.back().seriesMin = attributes.value("SeriesMin").toInt();
                manifest.components.back().seriesMax = attributes.value("SeriesMax").toInt();
            } else if (name == "ComponentEntry" && parent == "Components") {
                manifest.components.back().modules.push_back(Text(attributes.value("ModuleName")));
            }
            open.push_back(name);
        } else if (xml.isEndElement()) {
            open.pop_back();
        }
    }
    if (xml.hasError()) {
        problems.push_back("not well-formed: " + xml.errorString().toStdString() + " at line " +
                           std::to_string(xml.lineNumber()));
    }
    return manifest;
}

// Every fault of the bundle at `bundle` that would keep the host from loading the right files.
std::vector<std::string> BundleProblems(const fs::path& bundle) {
    std::vector<std::string> problems;
    const Manifest manifest = ReadManifest(bundle / "PackageContents.xml", problems);
    if (!problems.empty()) {
        return problems;
    }
    for (const char* required : {"AutodeskProduct", "ProductType", "AppVersion", "UpgradeCode"}) {
        if (manifest.package.count(required) == 0) {
            problems.push_back(std::string("ApplicationPackage has no ") + required);
        }
    }
    if (!manifest.companyDetails) {
        problems.push_back("no CompanyDetails");
    }
    std::map<int, int> componentsOfYear;
    for (const Component& c : manifest.components) {
        if (c.seriesMin < kFirstYear || c.seriesMax > kLastYear || c.seriesMin > c.seriesMax) {
            problems.push_back("series " + std::to_string(c.seriesMin) + " to " +
                               std::to_string(c.seriesMax) + " is no range within 2022 to 2025");
            continue;
        }
        for (int year = c.seriesMin; year <= c.seriesMax; ++year) {
            ++componentsOfYear[year];
        }
        for (const std::string& module : c.modules) {
            if (module.rfind("./", 0) != 0 || !fs::is_regular_file(bundle / module.substr(2))) {
                problems.push_back("module " + module + " is not in the bundle");
            }
        }
        for (const char* file : kPluginFiles) {
            bool named = false;
            for (const std::string& module : c.modules) {
                named = named || fs::path(module).filename() == file;
            }
            if (!named) {
                problems.push_back("series " + std::to_string(c.seriesMin) + " does not load " +
                                   file);
            }
        }
    }
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        if (componentsOfYear[year] != 1) {
            problems.push_back(std::to_string(year) + " is in " +
                               std::to_string(componentsOfYear[year]) + " components");
        }
    }
    return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line + "\n";
    }
    return all;
}

class PackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zipPath = std::getenv("KALEIDRA_PACKAGE_ZIP");
        ASSERT_TRUE(zipPath && *zipPath) << "KALEIDRA_PACKAGE_ZIP names no package";
        zip = zipPath;
        ASSERT_TRUE(fs::is_regular_file(zip)) << zip;
        scratch = fs::temp_directory_path() /
                  ("kaleidra_package_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        const std::string unzip = std::string("cd '") + scratch.string() + "' && '" +
                                  KALEIDRA_CMAKE + "' -E tar xf '" + fs::absolute(zip).string() +
                                  "'";
        ASSERT_EQ(std::system(unzip.c_str()), 0) << unzip;
        bundle = scratch / "Kaleidra.bundle";
    }
    void TearDown() override { fs::remove_all(scratch); }

    std::string ReadManifestText() const {
        std::ifstream in(bundle / "PackageContents.xml", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void WriteManifestText(const std::string& text) const {
        std::ofstream(bundle / "PackageContents.xml", std::ios::binary | std::ios::trunc) << text;
    }

    fs::path zip;
    fs::path scratch;
    fs::path bundle;
};

TEST_F(PackageTest, UnzipsToAManifestTheHostCanFollow) {
    EXPECT_EQ(zip.filename().string(),
              std::string("Kaleidra-") + KALEIDRA_PROJECT_VERSION + ".zip");
    EXPECT_EQ(BundleProblems(bundle), std::vector<std::string>{});
    // Every year's files, whatever the manifest says.
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        for (const char* file : kPluginFiles) {
            EXPECT_TRUE(fs::is_regular_file(bundle / "Contents" / std::to_string(year) / file))
                << year << " " << file;
        }
    }
}

TEST_F(PackageTest, EachFaultOfAManifestIsFound) {
    const std::string good = ReadManifestText();
    struct Fault {
        const char* what;
        std::string from;
        std::string to;
        std::string problem;
    };
    const Fault faults[] = {
        {"not well-formed", "</ApplicationPackage>", "</ApplicationPackag>", "not well-formed"},
        {"two series overlap", "SeriesMin=\"2023\"", "SeriesMin=\"2022\"",
         "2022 is in 2 components"},
        {"a series is missing", "SeriesMax=\"2024\"", "SeriesMax=\"2023\"",
         "2024 is in 0 components"},
        {"a reversed range", "SeriesMin=\"2025\"", "SeriesMin=\"2026\"",
         "series 2026 to 2025 is no range"},
        {"a file that is not there", "./Contents/2023/Kaleidra.dlt", "./Contents/2023/Gone.dlt",
         "module ./Contents/2023/Gone.dlt is not in the bundle"},
        {"a series without its second file", "./Contents/2024/KaleidraUVJitter.dlt",
         "./Contents/2024/Kaleidra.dlt", "series 2024 does not load KaleidraUVJitter.dlt"},
        {"no upgrade code", "UpgradeCode=", "Upgrade=", "ApplicationPackage has no UpgradeCode"},
        {"no company", "<CompanyDetails", "<Company", "no CompanyDetails"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        const std::size_t at = good.find(fault.from);
        ASSERT_NE(at, std::string::npos) << fault.from;
        std::string faulty = good;
        faulty.replace(at, fault.from.size(), fault.to);
        WriteManifestText(faulty);
        const std::string problems = Joined(BundleProblems(bundle));
        EXPECT_NE(problems.find(fault.problem), std::string::npos) << problems;
    }
}

}  // namespace
