// Names a parameterised test after its table row's `name`.
#pragma once

#include <gtest/gtest.h>
#include <string>

struct CaseName {
    template <typename Row> std::string operator()(const testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};
