#pragma once
// A plain collection of objects: it never touches their selected marks and holds each
// object at most once when filled through Add.

#include <vector>

#include "song/selectlistbase.h"

namespace zt {

class SimpleSelectList : public SelectListBase {
public:
    SimpleSelectList(IContext* context, std::vector<Entry> entries = {});
    template <typename It>
    SimpleSelectList(IContext* context, It first, It last)
        : SimpleSelectList(context, std::vector<Entry>(first, last)) {}

    std::unique_ptr<ISelectList> Clone() const override;
    void Add(const Entry& entry, bool keep) override;
    void AddAll(std::vector<Entry> entries) override;
    void Remove(ISelectable& object) override;
    void Remove(const Entry& entry) override;
    void Clear() override;
    void DeleteObjects() override;
};

}  // namespace zt
