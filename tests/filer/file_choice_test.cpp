// Filing a chosen name into the current files by its extension.
#include "filer/file_choice.h"

#include <gtest/gtest.h>

#include "shell/current_files.h"

TEST(FileChoice, ExtensionDecidesWhereTheNameGoes) {
  enum Goes { Nowhere, Text, Code, Neither };
  struct Case {
    const char* name;
    Goes goes;
  };
  const Case cases[] = {
      {"", Nowhere},
      {"PROG", Nowhere},
      {"dir.d/PROG", Nowhere},  // the dot belongs to the directory
      {"PROG.dtx", Text},
      {"prog.PAS", Text},
      {"/home/u/.cfg/Prog.Pas", Text},
      {"archive.tar.DTX", Text},
      {"/x/y/Prog.Dcd", Code},
      {"PROG.DCD", Code},
      {"PROG.BAS", Text},
      {"hallo.asm", Text},
      {"PROG.TXT", Neither},
      {"PROG.DTXX", Neither},
      {"PROG.", Neither},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentFiles f;
    f.textName = "OLD.DTX";
    f.codeName = "OLD.DCD";
    f.textValid = f.codeValid = true;
    f.editLine = 7;
    fileChoice(f, c.name);
    EXPECT_EQ(f.textName, c.goes == Text ? c.name : "OLD.DTX");
    EXPECT_EQ(f.codeName, c.goes == Code ? c.name : "OLD.DCD");
    EXPECT_EQ(f.textValid, c.goes != Neither);
    EXPECT_EQ(f.codeValid, c.goes != Neither);
    EXPECT_EQ(f.editLine, 7);
  }
}

TEST(FileChoice, TextChoiceLeavesAnInvalidCodeFileInvalid) {
  CurrentFiles f;
  fileChoice(f, "A.DTX");
  EXPECT_TRUE(f.textValid);
  EXPECT_FALSE(f.codeValid);
  fileChoice(f, "A.DCD");
  EXPECT_TRUE(f.textValid && f.codeValid);
}
