#include "KeyedListModel.h"

#include <algorithm>

namespace tollis::app {

std::vector<qsizetype> KeyedListModel::longestIncreasingRun(const std::vector<qsizetype> &values)
{
    // Patience sorting: tails[n] is the position of the smallest value that
    // ends an increasing run of length n + 1; previous links each position
    // to the one before it in its run.
    std::vector<qsizetype> tails;
    std::vector<qsizetype> previous(values.size(), -1);
    for (qsizetype i = 0; i < static_cast<qsizetype>(values.size()); ++i) {
        const auto slot = std::lower_bound(tails.begin(), tails.end(), values[i],
                                           [&values](qsizetype position, qsizetype value) { return values[position] < value; });
        if (slot != tails.begin())
            previous[i] = *(slot - 1);
        if (slot == tails.end())
            tails.push_back(i);
        else
            *slot = i;
    }
    std::vector<qsizetype> run(tails.size());
    qsizetype position = tails.empty() ? -1 : tails.back();
    for (auto it = run.rbegin(); it != run.rend(); ++it) {
        *it = position;
        position = previous[position];
    }
    return run;
}

} // namespace tollis::app
