// Text form of a two-dimensional array: one line per row, elements separated by commas.
#pragma once

#include <sstream>
#include <string>

namespace Orvane::SudokuGenerator {

class MatrixUtils {
  public:
    // Works on any range of ranges (std::array of std::array, vector of vectors).
    template <class Matrix>
    static std::string MatrixToString(const Matrix& matrix) {
        std::ostringstream out;
        for (const auto& row : matrix) {
            bool any = false;
            for (const auto& element : row) {
                if (any) out << ',';
                out << element;
                any = true;
            }
            out << '\n';
        }
        return out.str();
    }
};

}  // namespace Orvane::SudokuGenerator
