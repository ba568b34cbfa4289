#pragma once
#include <vector>

// List of pointers in the manner of WDL's: Get past the end gives null, and the owner decides
// whether Empty deletes the items.
template <class T>
class WDL_PtrList
{
public:
  WDL_PtrList() = default;
  WDL_PtrList(const WDL_PtrList&) = delete;
  WDL_PtrList& operator=(const WDL_PtrList&) = delete;

  T* Add(T* item)
  {
    mItems.push_back(item);
    return item;
  }
  T* Get(int index) const
  {
    return index >= 0 && index < GetSize() ? mItems[static_cast<size_t>(index)] : nullptr;
  }
  int GetSize() const { return static_cast<int>(mItems.size()); }
  void Empty(bool wantDelete = false)
  {
    if (wantDelete)
    {
      for (T* item : mItems)
        delete item;
    }
    mItems.clear();
  }

private:
  std::vector<T*> mItems;
};
