/*
 * Hands out reusable copies of one template and takes them back, keeping a slot per copy in
 * parallel lists indexed by the copy's poolIndex. Take pops the lowest free index from a heap, and
 * GetObject falls back to Create when nothing is free. A return travels the other way:
 * ReturnToPool calls returnAction, which reaches ReturnObject through a shared PoolLink. That link
 * holds the pool's current address, so a pool can move or die while its copies remain in the
 * scene. Take and ReturnObject look a copy up by object id before following its stored pointer.
 */
#include "foundation/Pool.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "foundation/Singleton.h"
#include "platform/Log.h"

namespace game {

PoolObject& PoolObject::Init(int index, std::function<void(int)> action) {
    poolIndex = index;
    returnAction = std::move(action);
    return *this;
}

PoolObject& PoolObject::Show() {
    gameObject().SetActive(true);
    return *this;
}

PoolObject& PoolObject::Show(engine::Vec3 position, engine::Quat rotation) {
    transform().SetPosition(position);
    transform().SetRotation(rotation);
    gameObject().SetActive(true);
    return *this;
}

PoolObject& PoolObject::AutoReturn(bool autoReturn, float delay) {
    if (autoReturn) DelayReturn(delay);
    return *this;
}

// An early return also ends this wait, since ReturnObject switches the object off, so an old delay
// cannot pull the copy away from its next user. GetObject calls Show before AutoReturn for the
// same reason: the timer needs an active object.
void PoolObject::DelayReturn(float delay) {
    Invoke(delay, [this] { ReturnToPool(); });
}

void PoolObject::ReturnToPool() {
    // Copies hold the link weakly, so it expires once the pool is destroyed or overwritten by a
    // move. An object given its own action through Init, without a pool, has hasPool_ false and
    // still runs that action.
    const bool poolGone = hasPool_ && pool_.expired();
    if (!poolGone && returnAction) {
        returnAction(poolIndex);
        return;
    }
    // Nothing to go back to: at least take the object out of play.
    platform::LogWarning("PoolObject '" + gameObject().name() + "' has no pool to return to; switched off");
    gameObject().SetActive(false);
}

void PoolObject::OnDestroy() {
    // Passing `this` lets Release check that the slot really holds this copy.
    if (auto link = pool_.lock(); link && link->pool) link->pool->Release(poolIndex, this);
}

Pool::Pool(PoolObject* templateObject, engine::Transform* parent, int defaultNum, bool autoReturn,
           float autoDelay)
    : defaultNum(defaultNum),
      autoReturn(autoReturn),
      autoDelay(autoDelay),
      world_(templateObject ? &templateObject->world() : CurrentWorld()),
      link_(std::make_shared<pool_detail::PoolLink>(pool_detail::PoolLink{this})) {
    // Id, description and name are kept instead of the pointer, so the template object may be
    // destroyed while the pool lives; MakeCopy then builds from the description.
    if (templateObject) {
        templateId_ = templateObject->gameObject().id();
        templateSource_ = templateObject->gameObject().source();
        templateName_ = templateObject->gameObject().name();
    }
    SetParent(parent);
}

Pool::Pool(engine::World& world, std::shared_ptr<const engine::ObjectSource> templateSource,
           engine::Transform* parent, int defaultNum, bool autoReturn, float autoDelay)
    : defaultNum(defaultNum),
      autoReturn(autoReturn),
      autoDelay(autoDelay),
      world_(&world),
      templateSource_(std::move(templateSource)),
      link_(std::make_shared<pool_detail::PoolLink>(pool_detail::PoolLink{this})) {
    if (templateSource_) templateName_ = templateSource_->name;
    SetParent(parent);
}

Pool::~Pool() {
    // A copy in the middle of a return may hold the link locked, so the pointer is cleared as well
    // as the link dropped.
    if (link_) link_->pool = nullptr;
}

Pool::Pool(Pool&& other) noexcept
    : defaultNum(other.defaultNum),
      autoReturn(other.autoReturn),
      autoDelay(other.autoDelay),
      world_(other.world_),
      templateId_(other.templateId_),
      templateSource_(std::move(other.templateSource_)),
      templateName_(std::move(other.templateName_)),
      parentId_(other.parentId_),
      isPooled_(std::move(other.isPooled_)),
      freeIndices_(std::move(other.freeIndices_)),
      objectList_(std::move(other.objectList_)),
      objectIds_(std::move(other.objectIds_)),
      freeCount_(other.freeCount_),
      releasedCount_(other.releasedCount_),
      link_(std::move(other.link_)) {
    // Every copy points at this one link, so changing its address redirects them all without
    // touching them.
    link_->pool = this;
    // The source gets a link of its own, which keeps its destructor and later use from affecting
    // the copies that moved here.
    other.link_ = std::make_shared<pool_detail::PoolLink>(pool_detail::PoolLink{&other});
    other.freeCount_ = 0;
    other.releasedCount_ = 0;
}

Pool& Pool::operator=(Pool&& other) noexcept {
    if (this == &other) return *this;
    // Must come before link_ is replaced. The old copies stay in the scene, and their ReturnToPool
    // then only switches them off. The self-assignment test above keeps a pool from orphaning its
    // own copies here.
    link_->pool = nullptr;  // our own copies are orphaned
    defaultNum = other.defaultNum;
    autoReturn = other.autoReturn;
    autoDelay = other.autoDelay;
    world_ = other.world_;
    templateId_ = other.templateId_;
    templateSource_ = std::move(other.templateSource_);
    templateName_ = std::move(other.templateName_);
    parentId_ = other.parentId_;
    isPooled_ = std::move(other.isPooled_);
    freeIndices_ = std::move(other.freeIndices_);
    objectList_ = std::move(other.objectList_);
    objectIds_ = std::move(other.objectIds_);
    freeCount_ = other.freeCount_;
    releasedCount_ = other.releasedCount_;
    link_ = std::move(other.link_);
    link_->pool = this;
    other.link_ = std::make_shared<pool_detail::PoolLink>(pool_detail::PoolLink{&other});
    other.freeCount_ = 0;
    other.releasedCount_ = 0;
    return *this;
}

engine::Transform* Pool::parent() const {
    if (world_ == nullptr || parentId_ == 0) return nullptr;
    engine::GameObject* go = world_->Find(parentId_);
    return go && !go->IsDestroyed() ? &go->transform() : nullptr;
}

void Pool::SetParent(engine::Transform* parent) {
    parentId_ = parent ? parent->gameObject().id() : 0;
}

Pool& Pool::Init() {
    // The index comes from the current list size, so a failed Create leaves no gap and a second
    // Init appends after the existing copies.
    for (int i = 0; i < defaultNum; ++i) Create(true, static_cast<int>(objectList_.size()));
    return *this;
}

// The live template is preferred, so changes made to it can show in new copies; the stored
// description is the fallback.
engine::GameObject* Pool::MakeCopy(engine::Transform* under) const {
    if (world_ == nullptr) return nullptr;
    engine::GameObject* original = templateId_ ? world_->Find(templateId_) : nullptr;
    if (original && !original->IsDestroyed()) return world_->resources().Instantiate(*original, under);
    if (templateSource_) return world_->resources().Instantiate(templateSource_, under);
    return nullptr;
}

// `index` must equal objectList_.size(), because the slot is appended at the end while returns
// look it up by this number. A failed build returns before any list is touched, which keeps the
// lists the same length.
PoolObject* Pool::Create(bool isPooled, int index) {
    engine::Transform* under = parent();
    if (under == nullptr && parentId_ != 0)
        platform::LogWarning("Pool '" + templateName_ +
                             "': its parent is gone; the copy is made at the scene root");
    engine::GameObject* copy = MakeCopy(under);
    if (copy == nullptr) {
        platform::LogError("Pool '" + templateName_ +
                           "': the template is gone or cannot be built; no copy made");
        return nullptr;
    }
    if (under) {
        copy->transform().SetPosition(under->position());
        copy->transform().SetRotation(under->rotation());
    }
    auto* object = copy->GetComponent<PoolObject>();
    if (object == nullptr) {
        platform::LogError("Pool '" + templateName_ +
                           "': the template has no PoolObject; a bare one is added");
        object = &copy->AddComponent<PoolObject>();
    }
    // The action captures the link weakly: a captured `this` would dangle after a move, and a
    // shared capture would keep the link from ever expiring.
    std::weak_ptr<pool_detail::PoolLink> link = link_;
    object->Init(index, [link](int i) {
        if (auto l = link.lock(); l && l->pool) l->pool->ReturnObject(i);
    });
    object->pool_ = link_;
    object->hasPool_ = true;
    copy->SetName(templateName_ + std::to_string(index));
    copy->SetActive(false);
    objectList_.push_back(object);
    objectIds_.push_back(copy->id());
    isPooled_.push_back(isPooled);
    // A copy made for immediate use enters the heap only when it is first returned.
    if (isPooled) {
        ++freeCount_;
        freeIndices_.push(index);
    }
    return object;
}

// `index` must already be in range. Only the id is looked up, so a dangling copy pointer is not
// dereferenced.
bool Pool::IsLive(int index) const {
    if (world_ == nullptr || objectList_[static_cast<std::size_t>(index)] == nullptr) return false;
    const engine::GameObject* go = world_->Find(objectIds_[static_cast<std::size_t>(index)]);
    return go && !go->IsDestroyed();
}

// Releasing a free copy leaves its index in the heap. With 0, 1 and 2 free, destroying copy 0
// clears its flag and drops freeCount_ to 2; the next Take pops 0, skips it, returns copy 1 and
// leaves freeCount_ at 1.
PoolObject* Pool::Take() {
    while (freeCount_ > 0 && !freeIndices_.empty()) {
        const int index = freeIndices_.top();
        freeIndices_.pop();
        const auto i = static_cast<std::size_t>(index);
        if (i >= isPooled_.size() || !isPooled_[i]) continue;
        // Destroyed without a word (or not yet removed): forget it.
        if (!IsLive(index)) {
            Release(index, objectList_[i]);
            continue;
        }
        isPooled_[i] = false;
        --freeCount_;
        return objectList_[i];
    }
    return nullptr;
}

PoolObject* Pool::GetObject() {
    PoolObject* object = Take();
    // With two copies made by Init and none returned, the third request gets a new copy with index
    // 2.
    if (object == nullptr) object = Create(false, static_cast<int>(objectList_.size()));
    if (object == nullptr) return nullptr;
    object->Show();
    if (autoReturn) object->AutoReturn(true, autoDelay);
    return object;
}

PoolObject* Pool::GetObject(engine::Vec3 position, engine::Quat rotation) {
    PoolObject* object = Take();
    if (object == nullptr) object = Create(false, static_cast<int>(objectList_.size()));
    if (object == nullptr) return nullptr;
    object->Show(position, rotation);
    if (autoReturn) object->AutoReturn(true, autoDelay);
    return object;
}

void Pool::ReturnObject(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= objectList_.size() ||
        objectList_[static_cast<std::size_t>(index)] == nullptr) {
        platform::LogError("Pool '" + templateName_ + "': ReturnObject(" + std::to_string(index) +
                           ") names no live copy; ignored");
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    if (!IsLive(index)) {
        Release(index, objectList_[i]);
        return;
    }
    // A second return of the same copy changes no count and pushes no duplicate index, which could
    // otherwise give one copy to two users.
    if (!isPooled_[i]) {
        isPooled_[i] = true;
        ++freeCount_;
        freeIndices_.push(index);
    }
    engine::GameObject& go = objectList_[i]->gameObject();
    go.SetActive(false);
    go.transform().SetParent(parent(), true);
}

void Pool::ReturnObject(PoolObject& object) {
    const auto i = static_cast<std::size_t>(object.poolIndex);
    // Comparing the address catches a copy of another pool that happens to have the same index.
    if (object.poolIndex < 0 || i >= objectList_.size() || objectList_[i] != &object) {
        platform::LogError("Pool '" + templateName_ + "': '" + object.gameObject().name() +
                           "' is not a copy of this pool; ignored");
        return;
    }
    ReturnObject(object.poolIndex);
}

// Safe to repeat: the first call empties the slot, so when Take has already released a dying copy,
// its later OnDestroy finds no match and the counts stay right.
void Pool::Release(int index, const PoolObject* object) {
    if (object == nullptr) return;
    std::size_t i = static_cast<std::size_t>(index);
    // poolIndex is public and may have been changed, so a mismatch leads to a search by address.
    if (index < 0 || i >= objectList_.size() || objectList_[i] != object) {
        i = 0;
        while (i < objectList_.size() && objectList_[i] != object) ++i;
        if (i == objectList_.size()) return;
    }
    // Only a free copy was counted in freeCount_; one destroyed while in use must not lower it.
    if (isPooled_[i]) --freeCount_;
    isPooled_[i] = false;
    objectList_[i] = nullptr;
    objectIds_[i] = 0;
    ++releasedCount_;
}

}  // namespace game
