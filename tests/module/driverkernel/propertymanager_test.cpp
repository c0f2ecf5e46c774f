/*
 * Checks what the property manager makes of quorin.txt and of the folders around the executable.
 * Load works out the binary and data paths, with PackIO deciding the form of DataPath, and takes a
 * key and a value from each line for GetValue. Numbered sets are a separate store that must be
 * created before it holds anything.
 */
#include "module/driverkernel/manager/propertymanager.h"

#include <string>
#include <utility>

#include "installation_fixture.h"

namespace {

class PropertyFileTest : public InstallationTest {
protected:
    // A manager loaded from a property file of the given contents ("(none)": no file).
    void LoadFrom(const std::string& contents)
    {
        // Writes nothing but does not remove a file already there, so a "(none)" case has to come
        // before the cases that write one.
        if (contents != "(none)")
            WriteFile("Data/quorin.txt", contents);
        manager.Load("quorin.txt");
    }
    CPropertyManager manager;
};

TEST_F(PropertyFileTest, FoldersComeFromTheExecutablesPlaceAndPackIO)
{
    struct Case {
        std::string file;
        bool looseFiles;
    };
    // Only a value that is exactly 0 once its quotes are off selects loose files; 00 and a 0 with
    // a space after it do not.
    const Case cases[] = {
        {"(none)", false},
        {"", false},
        {"PackIO 0\r\n", true},
        {"PackIO \"0\"\r\n", true},
        {"PackIO 1\r\n", false},
        {"PackIO 00\r\n", false},
        {"PackIO \"\"\r\n", false},
        {"PackIO \"0 \"\r\n", false},
        {"PackIO // off\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Starts from an empty manager so that no value is left over from the round before.
        manager = CPropertyManager();
        LoadFrom(c.file);
        EXPECT_EQ(manager.GetValue("BinaryPath"), root + "bin/");
        EXPECT_EQ(manager.GetValue("RealDataPath"), root + "Data\\");
        EXPECT_EQ(manager.GetValue("DataPath"), c.looseFiles ? root + "Data\\" : "Data\\");
    }
}

TEST_F(PropertyFileTest, LinesAreKeyAndValueTokens)
{
    // A line ends at a line feed, a carriage return or both. The second token is the value: quotes
    // keep its spaces, a third token is dropped and // cuts off the rest. Later lines replace
    // earlier ones, keys differ by case, and the DataPath line does not displace the path that
    // Load works out.
    LoadFrom("path_texture\tTexture\\\r\n"
             "title \"a b\" c\n"
             "single \"x\" // comment\r"
             "comment // only one token\n"
             "// path_map Map\\\n"
             "lonely\n"
             "twice first\n"
             "twice second\n"
             "DataPath C:\\elsewhere\\\n"
             "empty \"\"\n"
             "case Upper\n"
             "CASE lower\n");
    const std::pair<const char*, const char*> expected[] = {
        {"path_texture", "Texture\\"}, {"title", "a b"}, {"single", "x"},  {"comment", ""},
        {"path_map", ""},              {"//", ""},       {"lonely", ""},   {"twice", "second"},
        {"DataPath", "Data\\"},        {"empty", ""},    {"case", "Upper"}, {"CASE", "lower"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(manager.GetValue(key), value) << key;
}

TEST_F(PropertyFileTest, TheFolderIsFoundWhateverItsCase)
{
    std::filesystem::create_directories(root + "data");
    // Folder and file both differ in case from the usual Data/quorin.txt, and both must be found.
    std::ofstream(root + "data/QUORIN.TXT") << "found yes\r\n";
    manager.Load("quorin.txt");
    EXPECT_EQ(manager.GetValue("found"), "yes");
}

TEST_F(PropertyFileTest, NumberedSetsExistOnlyOnceCreated)
{
    EXPECT_EQ(manager.GetOf(7, "x"), "");
    // Set 7 does not exist yet, so the value is dropped and does not turn up once the set is
    // created.
    manager.SetOf(7, "x", "lost");
    manager.CreateSet(7);
    EXPECT_EQ(manager.GetOf(7, "x"), "");
    manager.SetOf(7, "x", "1");
    manager.CreateSet(7);  // keeps its values
    EXPECT_EQ(manager.GetOf(7, "x"), "1");
    EXPECT_EQ(manager.GetValue("x"), "");
    manager.DeleteSet(7);
    // Deleting a set that is already gone does nothing.
    manager.DeleteSet(7);
    EXPECT_EQ(manager.GetOf(7, "x"), "");
    EXPECT_EQ(manager.GetDisplayFlags().effectName, 1);
    EXPECT_EQ(manager.GetDisplayFlags().effectMode, 1);
}

} // namespace
