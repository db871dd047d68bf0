#pragma once
// Contacts of any kind. A physics layer reports contacts in families: one enumeration of the
// kinds a contact can be (enter, stay, exit, ...) and one record type that every kind of the
// family hands over. Machines, their actions, contact proxies and the contact-listening actions
// work with any family through the kind's id and a type-erased record, so they are written once.
//
// Adding a family (say the 3D one) takes its enumeration, its names and its record:
//
//   enum class ContactKind3D : uint8_t { CollisionEnter, CollisionStay, CollisionExit, ... };
//   template <> struct EnumNames<ContactKind3D> { static constexpr std::array names{...}; };
//   struct Contact3D { const Collision* collision; Collider* collider; GameObject* other; };
//   template <> struct ContactFamily<ContactKind3D> {
//     using Record = Contact3D;
//     static constexpr const char* name = "3D";
//   };
//
// and the physics layer hands each contact to the ContactReceiver components of the object:
// `receiver.OnContact(ContactEvent::of(ContactKind3D::CollisionEnter, record))`, skipping those
// for which `receiver.hears(ContactKinds(kind))` is false. A machine is then asked for the kind
// with `fsm.handleContact(ContactKind3D::CollisionEnter)`, a proxy with
// `ContactProxy::GetOrAdd(object, ContactKind3D::CollisionEnter)`, and an action reads the
// record with `contact.as(kind)`.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/describe.h"
#include "platform/engine/structure_changes.h"

namespace kestrane {

// Specialised per family, keyed by its kind enumeration: `using Record = ...;` and a `name`.
template <class K>
struct ContactFamily;

template <class K>
concept ContactKindEnum = std::is_enum_v<K> && requires {
  typename ContactFamily<K>::Record;
  EnumNames<K>::names;
};

namespace contact_detail {
// Gives a family its run of bits among all families' kinds (64 in all), once per run.
uint8_t allocateFamily(const char* family, const char* const* kindNames, size_t count);
}  // namespace contact_detail

// The first of the bits that the family's kinds take, in the order of its enumeration.
template <ContactKindEnum K>
uint8_t contactFamilyFirstBit() {
  static const uint8_t first =
      contact_detail::allocateFamily(ContactFamily<K>::name, EnumNames<K>::names.data(), EnumNames<K>::names.size());
  return first;
}

// One kind of one family.
struct ContactKindId {
  static constexpr uint8_t kNone = 0xff;
  uint8_t bit = kNone;
  ContactKindId() = default;
  template <ContactKindEnum K>
  ContactKindId(K k) : bit(static_cast<uint8_t>(contactFamilyFirstBit<K>() + static_cast<uint8_t>(k))) {}  // NOLINT
  bool operator==(const ContactKindId&) const = default;
  // "2D TriggerEnter".
  const char* name() const;
};
KESTRANE_DECLARE_CODEC(ContactKindId);

// A set of kinds of any families.
struct ContactKinds {
  uint64_t bits = 0;
  ContactKinds() = default;
  ContactKinds(ContactKindId k) : bits(k.bit == ContactKindId::kNone ? 0 : uint64_t{1} << k.bit) {}  // NOLINT
  template <ContactKindEnum K>
  ContactKinds(K k) : ContactKinds(ContactKindId(k)) {}  // NOLINT
  // The kinds of one family whose bits are set in `familyBits` (bit n for the family's kind n).
  template <ContactKindEnum K>
  static ContactKinds inFamily(uint64_t familyBits) {
    ContactKinds s;
    s.bits = familyBits << contactFamilyFirstBit<K>();
    return s;
  }
  static ContactKinds every() {
    ContactKinds s;
    s.bits = ~uint64_t{0};
    return s;
  }
  bool has(ContactKindId k) const { return (bits & ContactKinds(k).bits) != 0; }
  bool any(ContactKinds o) const { return (bits & o.bits) != 0; }
  ContactKinds& operator|=(ContactKinds o) {
    bits |= o.bits;
    return *this;
  }
};

// One contact as the physics layer hands it on: its kind and its family's record.
struct ContactEvent {
  ContactKindId kind;
  const void* record = nullptr;

  template <ContactKindEnum K>
  static ContactEvent of(K k, const typename ContactFamily<K>::Record& r) {
    return {ContactKindId(k), &r};
  }
  // The record, with the kind in `k`, when the contact is of K's family; otherwise none.
  template <ContactKindEnum K>
  const typename ContactFamily<K>::Record* as(K& k) const {
    const unsigned first = contactFamilyFirstBit<K>();
    if (kind.bit < first || kind.bit >= first + EnumNames<K>::names.size()) return nullptr;
    k = static_cast<K>(kind.bit - first);
    return static_cast<const typename ContactFamily<K>::Record*>(record);
  }
};

// What a component implements to hear its object's contacts of every family; the physics layers
// call it after each step, never from inside their solvers.
class ContactReceiver {
 public:
  virtual ~ContactReceiver() = default;
  virtual void OnContact(const ContactEvent& contact) = 0;
  // Whether the receiver acts on any of these kinds; a contact that no receiver of either party
  // acts on need not be worked out into records at all. Every kind, unless the receiver says less.
  bool hears(ContactKinds kinds) const { return heard_.any(kinds); }
  ContactKinds heardKinds() const { return heard_; }
  // Whether the receiver acts on contacts with a party (the other collider's object) of this
  // tag, in any kind: every party, unless the receiver named the only tags it listens for. A
  // physics layer may leave out a contact that no receiver of either party hears from the other.
  bool hearsFrom(const std::string& partyTag) const {
    return anyParty_ || std::find(partyTags_.begin(), partyTags_.end(), partyTag) != partyTags_.end();
  }

 protected:
  void setHeardKinds(ContactKinds kinds) {
    if (kinds.bits != heard_.bits) structureChanged();
    heard_ = kinds;
  }
  // The parties heard: none, until listeners name theirs one by one (a tag, or none for any).
  void hearNoParty() {
    if (!anyParty_ && partyTags_.empty()) return;
    anyParty_ = false;
    partyTags_.clear();
    structureChanged();
  }
  void hearParty(const std::string* tag) {
    if (anyParty_) return;
    if (!tag) {
      anyParty_ = true;
      partyTags_.clear();
    } else if (std::find(partyTags_.begin(), partyTags_.end(), *tag) == partyTags_.end()) {
      partyTags_.push_back(*tag);
    } else {
      return;
    }
    structureChanged();
  }

 private:
  ContactKinds heard_ = ContactKinds::every();
  bool anyParty_ = true;
  std::vector<std::string> partyTags_;
};

}  // namespace kestrane
