#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each row of a parameter table after its Name field, so a failing row reads as the rule
// it checks.
struct RowName {
  template <typename Row>
  std::string operator()(const testing::TestParamInfo<Row>& row) const {
    return row.param.Name;
  }
};
