#pragma once
// Object pools: a Pool makes copies of one template object, hands out a free copy and takes
// it back, so towers, enemies and effects are not made and destroyed during play. A pooled
// object derives from PoolObject, which knows its slot and how to go back to it.
//
// A copy that its user destroys instead of returning is released from its pool: the slot
// keeps its index (indices never move) but is dead, is never handed out again and costs
// requests nothing.

#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/scene/ObjectSource.h"

namespace engine {
class World;
class Transform;
}  // namespace engine

namespace game {

class Pool;

namespace pool_detail {
// Shared between a pool and its copies, so either may go first.
struct PoolLink {
    Pool* pool = nullptr;
};
}  // namespace pool_detail

class PoolObject : public engine::Component {
  public:
    int poolIndex = 0;
    // The owning pool's ReturnObject(index).
    std::function<void(int)> returnAction;

    [[nodiscard]] int PoolIndex() const { return poolIndex; }

    PoolObject& Init(int index, std::function<void(int)> action);
    // Switches the object on (after placing it, for the second form).
    PoolObject& Show();
    PoolObject& Show(engine::Vec3 position, engine::Quat rotation);
    // Starts DelayReturn(delay) when autoReturn is set.
    PoolObject& AutoReturn(bool autoReturn, float delay);
    // After `delay` seconds of game time, ReturnToPool(). Switching the object off cancels it.
    void DelayReturn(float delay);
    // Hands the object back through returnAction. Overrides clean up first, then call this.
    virtual void ReturnToPool();

    // Releases the copy from its pool. Overrides must call this base.
    void OnDestroy() override;

  private:
    friend class Pool;
    std::weak_ptr<pool_detail::PoolLink> pool_;
    bool hasPool_ = false;  // made by a pool (which may since have gone)
};

class Pool {
  public:
    // Copies of a live template object (its description is copied, see Resources::Instantiate).
    Pool(PoolObject* templateObject, engine::Transform* parent, int defaultNum, bool autoReturn = false,
         float autoDelay = 0);
    // Copies of a template description, built in `world`.
    Pool(engine::World& world, std::shared_ptr<const engine::ObjectSource> templateSource,
         engine::Transform* parent, int defaultNum, bool autoReturn = false, float autoDelay = 0);
    ~Pool();
    Pool(Pool&& other) noexcept;
    Pool& operator=(Pool&& other) noexcept;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    int defaultNum = 0;
    bool autoReturn = false;
    float autoDelay = 0;

    // Makes defaultNum free copies with indices 0, 1, ...
    Pool& Init();
    // A copy at the parent's position and rotation, under the parent, switched off, named the
    // template's name + index. nullptr (logged) when the template is gone.
    PoolObject* Create(bool isPooled, int index);
    // The first free copy in index order, or a new one; switched on, auto-returning when set.
    PoolObject* GetObject();
    PoolObject* GetObject(engine::Vec3 position, engine::Quat rotation);
    // The same as a T; nullptr when the copy is not a T (the copy stays taken).
    template <class T>
    T* GetObject() {
        return dynamic_cast<T*>(GetObject());
    }
    template <class T>
    T* GetObject(engine::Vec3 position, engine::Quat rotation) {
        return dynamic_cast<T*>(GetObject(position, rotation));
    }
    // Marks the copy free, switches it off and puts it back under the parent. An index the
    // pool never handed out, or a released one, is logged and ignored.
    void ReturnObject(int index);
    void ReturnObject(PoolObject& object);

    // Parallel lists, one entry per copy ever made: free flags, and the copies (nullptr once released).
    [[nodiscard]] const std::vector<bool>& isPooled() const { return isPooled_; }
    [[nodiscard]] const std::vector<PoolObject*>& objectList() const { return objectList_; }
    [[nodiscard]] int freeCount() const { return freeCount_; }
    [[nodiscard]] int releasedCount() const { return releasedCount_; }

    // Where copies are made and put back; nullptr (or a destroyed node) means the scene root.
    [[nodiscard]] engine::Transform* parent() const;
    void SetParent(engine::Transform* parent);
    [[nodiscard]] const std::string& templateName() const { return templateName_; }

  private:
    friend class PoolObject;
    PoolObject* Take();
    // The copy at `index` died: forget it for good.
    void Release(int index, const PoolObject* object);
    [[nodiscard]] bool IsLive(int index) const;
    [[nodiscard]] engine::GameObject* MakeCopy(engine::Transform* under) const;

    engine::World* world_ = nullptr;
    engine::ObjectId templateId_ = 0;
    std::shared_ptr<const engine::ObjectSource> templateSource_;
    std::string templateName_;
    engine::ObjectId parentId_ = 0;
    std::vector<bool> isPooled_;
    // Indices that were free when pushed, lowest on top (a stale one is skipped when taken):
    // busy pools hand out copies without scanning the whole list.
    std::priority_queue<int, std::vector<int>, std::greater<>> freeIndices_;
    std::vector<PoolObject*> objectList_;
    std::vector<engine::ObjectId> objectIds_;
    int freeCount_ = 0;
    int releasedCount_ = 0;
    std::shared_ptr<pool_detail::PoolLink> link_;
};

}  // namespace game
