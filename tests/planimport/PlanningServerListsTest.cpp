/*
 * Checks the readers that turn parsed planning-server lists into table rows. These cover the
 * patients of an institution list, the identity and plans of a patient file, and the beams of a
 * trial, along with the date parser that orders time stamps. Each test builds its tree with
 * PlanFixture::Parse and compares whole rows. Column order and the fill-ins for missing values
 * ("?" or an empty cell) are therefore part of what is checked.
 */
#include "PlanTestSupport.h"

#include "planimport/PlanningServerLists.h"

using namespace plantest;

namespace {

class PlanningServerListsTest : public PlanFixture
{
};

TEST_F(PlanningServerListsTest, PatientRowsFromEveryTopLevelPatientList)
{
    // The file has two top-level PatientLiteList blocks plus one nested under Other. "Nested"
    // never appears in the expected rows, so only top-level lists are read.
    const Tree tree = Parse(QStringLiteral(R"(PatientLiteList ={
  PatientLite ={
    FormattedDescription = "  A&&B&&hidden&&MRN&&MD&&2026-1-5 10:00:00&&extra  ";
    patientid = 7;
    PatientID = 9;
    PatientPath = "Institution_0/Mount_0/Patient_9";
  };
  PatientLite ={
    FormattedDescription = "Two && Parts";
  };
  PatientLite ={
    FormattedDescription = "";
  };
};
Other ={
  PatientLiteList ={
    PatientLite ={
      FormattedDescription = "Nested";
    };
  };
};
PatientLiteList ={
  PatientLite ={
    PatientID = 3;
  };
};
)"));
    ASSERT_TRUE(tree);
    // Rows come in file order with seven cells each: five description parts, then the patient ID
    // and the path.
    const std::vector<QStringList> rows = ReadInstitutionPatients(tree);
    const std::vector<QStringList> expected = {
        // Parts 0, 1, 3, 4, 5; the later of two ID keys (any letter case); outer blanks gone.
        {"A", "B", "MRN", "MD", "2026-1-5 10:00:00", "9", "Institution_0/Mount_0/Patient_9"},
        // Blanks around "&&" stay; missing parts give empty cells, missing keys "?".
        {"Two ", " Parts", "", "", "", "?", "?"},
        // An empty description gives no row; a missing one "?" as the last name.
        {"?", "", "", "", "", "3", "?"},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(PlanningServerListsTest, TimeStampsOrderChronologically)
{
    using D = std::array<int32_t, 6>;
    // The six numbers of a stamp become year, month, day, hour, minute and second, and a leading
    // zero as in "08" reads as 8.
    EXPECT_EQ(GetPinnacleDate(QStringLiteral("2026-12-5 7:08:09")), (D{2026, 12, 5, 7, 8, 9}));
    // Missing fields become 0, and empty or non-numeric text gives all zeros.
    EXPECT_EQ(GetPinnacleDate(QStringLiteral("2026")), (D{2026, 0, 0, 0, 0, 0}));
    EXPECT_EQ(GetPinnacleDate(QString()), (D{}));
    EXPECT_EQ(GetPinnacleDate(QStringLiteral("x-y")), (D{}));
    // Day 5 written with one digit comes before day 10, although its text sorts after it.
    EXPECT_LT(GetPinnacleDate(QStringLiteral("2026-01-5 10:00:00")),
              GetPinnacleDate(QStringLiteral("2026-01-10 10:00:00")));
    // std::array compares element by element, so the all-zero result of an empty stamp sorts
    // before any real date.
    EXPECT_LT(GetPinnacleDate(QString()), GetPinnacleDate(QStringLiteral("1-1-1")));
    // Only the digits before the first other character count: "12:30" gives 12, and "?" gives 0.
    EXPECT_EQ(LeadingNumber(QStringLiteral("12:30")), 12);
    EXPECT_EQ(LeadingNumber(QStringLiteral("?")), 0);
    // Eleven digits exceed int32_t, so the value is clamped at INT32_MAX rather than wrapping.
    EXPECT_EQ(LeadingNumber(QStringLiteral("99999999999")), INT32_MAX);
}

TEST_F(PlanningServerListsTest, IdentityAndPlanRowsOfAPatientFile)
{
    // "Female" in either case, or just "F", gives 1. Male, empty and any other value give 0.
    struct Case
    {
        const char *gender;
        int32_t expected;
    } const genders[] = {{"Female", 1}, {"female", 1}, {"F", 1},
                         {"Male", 0},   {"", 0},       {"Unspecified", 0}};
    for (const Case &c : genders) {
        // Each gender is parsed as its own one-line file.
        const Tree tree = Parse(QStringLiteral("Gender = \"%1\";\n").arg(QLatin1String(c.gender)));
        EXPECT_EQ(ReadPatientIdentity(tree).gender, c.expected) << c.gender;
    }
    const Tree tree = Parse(QStringLiteral(R"(PatientID = 1021;
LastName = "A";
MedicalRecordNumber = "";
PlanList ={
  Plan ={
    PlanID = 2;
    PlanName = "Boost";
    Dosimetrist = "X";
    planner = "Y";
    ObjectVersion ={
      CreateTimeStamp = "2026-1-5 1:00:00";
      WriteTimeStamp = "2026-1-6 1:00:00";
    };
  };
  Raw line
  plan ={
    PlanID = 10;
  };
};
)"));
    const PinnacleIdentity identity = ReadPatientIdentity(tree);
    EXPECT_EQ(identity.patientID, QStringLiteral("1021"));
    // The last name is followed by a comma and the missing first name, which leaves "A, ".
    EXPECT_EQ(identity.name, QStringLiteral("A, "));
    EXPECT_EQ(identity.id, QString());
    bool found = false;
    // found tells whether the file has a plan list. The "Raw line" entry without a value is
    // skipped, and the lower-case "plan" tag is still read as a plan.
    const std::vector<QStringList> rows = ReadPlanRows(tree, found);
    EXPECT_TRUE(found);
    // There are eight columns. The lower-case "planner" key fills its column just as "Dosimetrist"
    // does, and a plan with only an ID gets empty cells elsewhere.
    const std::vector<QStringList> expected = {
        {"2", "Boost", "", "2026-1-5 1:00:00", "2026-1-6 1:00:00", "X", "Y", ""},
        {"10", "", "", "", "", "", "", ""},
    };
    EXPECT_EQ(rows, expected);
    // A file without a PlanList clears found. The rows returned are not needed here.
    ReadPlanRows(Parse(QStringLiteral("LastName = \"A\";\n")), found);
    EXPECT_FALSE(found);
}

TEST_F(PlanningServerListsTest, BeamRowsShowWedgeConeOrNeither)
{
    const Tree trial = Parse(QStringLiteral(R"(Name = "T";
BeamList ={
  Beam ={
    Name = "P";
    Modality = "photons";
    MachineEnergyName = "6X";
    UseMLC = 1;
    CPManager ={
      ControlPointList ={
        #0 ={
          Gantry = 180;
          WedgeContext ={
            WedgeName = "";
            Orientation = "WedgeLeftToRight";
          };
        };
      };
    };
  };
  Beam ={
    Name = "E";
    Modality = "Electrons";
    ElectronApplicatorName = "10x10";
    UseMLC = 0;
    CPManager ={
      ControlPointList ={
        #0 ={
          WedgeContext ={
            WedgeName = "W30";
          };
        };
      };
    };
  };
  Beam ={
    Name = "O";
    Modality = "Protons";
    CPManager ={
      ControlPointList ={
        #0 ={
          WedgeContext ={
            WedgeName = "W30";
          };
        };
      };
    };
  };
};
)"));
    // The columns are name, modality, energy, gantry of control point 0, wedge or cone, wedge
    // orientation, and Y or N from UseMLC. A photon beam with an empty wedge name shows "none". An
    // electron beam shows its applicator and ignores its wedge. A proton beam gets "?" in that
    // column.
    const std::vector<QStringList> expected = {
        {"P", "photons", "6X", "180", "none", "WedgeLeftToRight", "Y"},
        {"E", "Electrons", "", "", "10x10", "", "N"},
        {"O", "Protons", "", "", "?", "", "N"},
    };
    EXPECT_EQ(ReadBeamRows(trial), expected);
}

} // namespace
