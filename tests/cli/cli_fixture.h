// The sample data file and the fixture that runs the tool on it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "register/sample_database.h"
#include "run_tool.h"

namespace velmoro::testing {

// Stored in UTF-8, as the data file holds it.
inline const std::vector<StoredRow> SampleRows = {
    {"ROMA", "RM", "H501"},        {"AGLIE'", "TO", "A074"},  {"SAN MARCO", "AA", "I100"},
    {"SAN MARCO", "BB", "I101"},   {"FRANCIA", "EE", "Z110"}, {"CURAÇAO", "EE", "Z999"},
    {"SANT'ANGELO", "CC", "I200"},
};

// Runs the tool on a data file in a folder of its own, which SetUp writes.
class DataFileCliTest : public ::testing::Test {
  protected:
    ToolRun Run(const std::vector<std::string>& arguments, const std::string& input = {}) {
        return RunTool(OnDataFile(arguments), input);
    }

    // The arguments after the option naming the data file.
    std::vector<std::string> OnDataFile(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"--dati", dataFile.string()});
        return arguments;
    }

    TemporaryFolder folder;
    std::filesystem::path dataFile = folder / "comuni.db";
};

// The tool on the sample data file.
class CliTest : public DataFileCliTest {
  protected:
    void SetUp() override { WriteDataFile(dataFile, SampleRows); }
};

}  // namespace velmoro::testing
