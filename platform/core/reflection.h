#pragma once
// One description per component type: its registered name, its editor-set fields with their
// code defaults, the methods callable by name, and which fields the save file stores. Scene
// loading, cloning, delayed calls, button bindings, remote calls, saving and the test tools all
// read this description; nothing is invoked by a name it does not declare.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/value.h"

namespace wy {

class Component;
class RecordInfo;

// What a declared field holds, shared by component fields and record fields.
struct FieldShape {
  FieldKind kind = FieldKind::Bool;
  FieldKind element = FieldKind::Bool;        // for lists
  const TypeInfo* (*ref_type)() = nullptr;    // for component references: the target type
  const RecordInfo* (*record)() = nullptr;    // for records and lists of records
  std::span<const char* const> enum_names;    // for enumerations (int fields): member names by value
  // The member value of a name, or -1.
  int enum_value(std::string_view member) const;
};

struct FieldInfo : FieldShape {
  std::string name;
  bool saved = false;
  std::function<Value(const Component&)> get;
  // Returns false when the value has the wrong shape; the field is then unchanged.
  std::function<bool(Component&, const Value&)> set;
};

// A field of a record type: a plain value type declared like a component, without hooks.
struct RecordFieldInfo : FieldShape {
  std::string name;
  std::function<Value(const void*)> get;
  std::function<bool(void*, const Value&)> set;
};

// A record's value travels as the list of its field values in declaration order, so cloning
// remaps references inside it as it does inside any list.
class RecordInfo {
 public:
  const std::string& name() const { return name_; }
  const std::vector<RecordFieldInfo>& fields() const { return fields_; }
  const RecordFieldInfo* field(std::string_view name) const;
  int index_of(std::string_view name) const;
  // The field values of a default-constructed record.
  const ValueList& defaults() const { return defaults_; }

 private:
  template <class R> friend class RecordBuilder;
  template <class R> friend const RecordInfo& record_info();
  std::string name_;
  std::vector<RecordFieldInfo> fields_;
  ValueList defaults_;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  bool receiver = false;  // may be called by remote calls
  std::function<void(Component&, const Arg&)> call;
};

// Which hooks a type overrides, so the frame loop only visits components that do work.
enum HookBits : unsigned {
  hook_tick = 1u << 0,
  hook_late_tick = 1u << 1,
  hook_physics_tick = 1u << 2,
  hook_frame_pass = 1u << 3,  // the interface pass of step 8 (see FramePassHook)
  hook_first_tick = 1u << 4,
};

namespace detail {
// Per type: whether it implements each interface an upper module owns (0 not asked yet, 1 yes,
// 2 no). Copies start unknown; the answer never changes for a type, so races are benign.
class InterfaceCache {
 public:
  static constexpr int kSlots = 16;
  InterfaceCache() = default;
  InterfaceCache(const InterfaceCache&) {}
  InterfaceCache& operator=(const InterfaceCache&) { return *this; }
  uint8_t get(int id) const { return id < kSlots ? slots_[id].load(std::memory_order_relaxed) : 0; }
  void set(int id, uint8_t v) const {
    if (id < kSlots) slots_[id].store(v, std::memory_order_relaxed);
  }

 private:
  mutable std::array<std::atomic<uint8_t>, kSlots> slots_{};
};
}  // namespace detail

class TypeInfo {
 public:
  const std::string& name() const { return name_; }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const std::vector<MethodInfo>& methods() const { return methods_; }
  const FieldInfo* field(std::string_view name) const;
  const MethodInfo* method(std::string_view name) const;
  unsigned hooks() const { return hooks_; }
  // The component's own enabled flag is a save member, under the name `kEnabledMember`.
  bool saves_enabled() const { return saves_enabled_; }
  static constexpr const char* kEnabledMember = "enabled";
  std::unique_ptr<Component> create() const;
  // True when the component is of this type or derives from it.
  bool matches(const Component& c) const { return test_(c); }
  const detail::InterfaceCache& interfaces() const { return interfaces_; }

 private:
  template <class T> friend class TypeBuilder;
  template <class T> friend const TypeInfo& type_info();
  friend class TypeRegistry;
  std::string name_;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
  unsigned hooks_ = 0;
  bool saves_enabled_ = false;
  std::function<std::unique_ptr<Component>()> factory_;
  std::function<bool(const Component&)> test_;
  detail::InterfaceCache interfaces_;
};

template <class R> const RecordInfo& record_info();

// Declares a record type: `WY_RECORD(Type)` in the struct and `static void describe(RecordBuilder<Type>&)`.
#define WY_RECORD(Type) \
  static constexpr const char* type_name() { return #Type; } \
  static constexpr bool wy_is_record = true;

// An enumeration becomes an int field with member names when `wy_enum_names(E)`, found by
// argument-dependent lookup, returns its names in value order.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { wy_enum_names(e) } -> std::convertible_to<std::span<const char* const>>;
};
template <class R>
concept RecordType = requires { requires R::wy_is_record; };

namespace detail {
template <class M> struct FieldTraits;
template <NamedEnum E> struct FieldTraits<E> { static constexpr FieldKind kind = FieldKind::Int; };
template <RecordType R> struct FieldTraits<R> { static constexpr FieldKind kind = FieldKind::Record; };
template <> struct FieldTraits<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <> struct FieldTraits<int> { static constexpr FieldKind kind = FieldKind::Int; };
template <> struct FieldTraits<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct FieldTraits<std::string> { static constexpr FieldKind kind = FieldKind::String; };
template <> struct FieldTraits<Vec3> { static constexpr FieldKind kind = FieldKind::Vec3; };
template <> struct FieldTraits<Quat> { static constexpr FieldKind kind = FieldKind::Quat; };
template <> struct FieldTraits<Color> { static constexpr FieldKind kind = FieldKind::Color; };
template <> struct FieldTraits<ObjectRef> { static constexpr FieldKind kind = FieldKind::Object; };
template <> struct FieldTraits<TemplateRef> { static constexpr FieldKind kind = FieldKind::Template; };
template <class T> struct FieldTraits<Ref<T>> {
  static_assert(std::is_base_of_v<Component, T>, "component reference to a non-component");
  static constexpr FieldKind kind = FieldKind::Component;
};
template <class E> struct FieldTraits<std::vector<E>> {
  static constexpr FieldKind kind = FieldKind::List;
  static constexpr FieldKind element = FieldTraits<E>::kind;
};
template <class T> struct is_ref : std::false_type {};
template <class T> struct is_ref<Ref<T>> : std::true_type { using target = T; };
template <class T> struct is_vector : std::false_type {};
template <class E> struct is_vector<std::vector<E>> : std::true_type { using element = E; };

template <class M> Value to_value(const M& m);
template <class M> bool from_value(const Value& v, M& out);

template <class R> Value record_to_value(const R& r) {
  ValueList out;
  for (const auto& f : record_info<R>().fields()) out.push_back(f.get(&r));
  return out;
}

template <class R> bool record_from_value(const Value& v, R& out) {
  const auto* list = std::get_if<ValueList>(&v);
  const auto& fields = record_info<R>().fields();
  if (!list || list->size() != fields.size()) return false;
  R tmp = out;
  for (size_t i = 0; i < fields.size(); ++i)
    if (!fields[i].set(&tmp, (*list)[i])) return false;
  out = std::move(tmp);
  return true;
}

template <class M> Value to_value(const M& m) {
  if constexpr (RecordType<M>) {
    return record_to_value(m);
  } else if constexpr (NamedEnum<M>) {
    return static_cast<int>(m);
  } else if constexpr (is_vector<M>::value) {
    ValueList out;
    out.reserve(m.size());
    for (const auto& e : m) out.push_back(to_value(e));
    return out;
  } else if constexpr (is_ref<M>::value && !std::is_same_v<M, ObjectRef>) {
    return ComponentRef(m.get());
  } else {
    return m;
  }
}

template <class M> bool from_value(const Value& v, M& out) {
  if constexpr (RecordType<M>) {
    return record_from_value(v, out);
  } else if constexpr (NamedEnum<M>) {
    const auto* i = std::get_if<int>(&v);
    if (!i || *i < 0 || static_cast<size_t>(*i) >= std::span<const char* const>(wy_enum_names(M{})).size()) return false;
    out = static_cast<M>(*i);
    return true;
  } else if constexpr (is_vector<M>::value) {
    const auto* list = std::get_if<ValueList>(&v);
    if (!list) return false;
    M tmp;
    tmp.reserve(list->size());
    for (const auto& e : *list) {
      typename M::value_type x{};
      if (!from_value(e, x)) return false;
      tmp.push_back(std::move(x));
    }
    out = std::move(tmp);
    return true;
  } else if constexpr (is_ref<M>::value && !std::is_same_v<M, ObjectRef>) {
    using Target = typename is_ref<M>::target;
    if (std::holds_alternative<std::monostate>(v)) { out = M(); return true; }
    const auto* r = std::get_if<ComponentRef>(&v);
    if (!r) return false;
    Component* c = r->get();
    if (!c) { out = M(); return true; }
    auto* t = dynamic_cast<Target*>(c);
    if (!t) return false;
    out = M(t);
    return true;
  } else if constexpr (std::is_same_v<M, float>) {
    // Scene data may write a whole number where a float is meant.
    if (const auto* f = std::get_if<float>(&v)) { out = *f; return true; }
    if (const auto* i = std::get_if<int>(&v)) { out = static_cast<float>(*i); return true; }
    return false;
  } else if constexpr (std::is_same_v<M, ObjectRef>) {
    if (std::holds_alternative<std::monostate>(v)) { out = M(); return true; }
    const auto* p = std::get_if<M>(&v);
    if (!p) return false;
    out = *p;
    return true;
  } else {
    const auto* p = std::get_if<M>(&v);
    if (!p) return false;
    out = *p;
    return true;
  }
}

template <class T> const TypeInfo* type_ptr();
template <class R> const RecordInfo* record_ptr() { return &record_info<R>(); }

// The declared target of a component reference; none for a reference to any component.
template <class T> constexpr auto target_type() -> const TypeInfo* (*)() {
  if constexpr (std::is_same_v<T, Component>) return nullptr;
  else return &type_ptr<T>;
}
template <class M> struct element_of { using type = M; };
template <class E> struct element_of<std::vector<E>> { using type = E; };
// The shape of a member of type M: kind, list element, reference target, record, enum names.
template <class M> FieldShape shape_of() {
  FieldShape f;
  f.kind = FieldTraits<M>::kind;
  using E = typename element_of<M>::type;
  if constexpr (is_vector<M>::value) f.element = FieldTraits<E>::kind;
  if constexpr (is_ref<E>::value && !std::is_same_v<E, ObjectRef>) f.ref_type = target_type<typename is_ref<E>::target>();
  if constexpr (RecordType<E>) f.record = &record_ptr<E>;
  if constexpr (NamedEnum<E>) f.enum_names = wy_enum_names(E{});
  return f;
}
}  // namespace detail

template <class T> const TypeInfo& type_info();

// The declaration side: `static void describe(TypeBuilder<T>& t)` in each component type.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  class FieldOptions {
   public:
    explicit FieldOptions(FieldInfo& f) : f_(f) {}
    FieldOptions& saved() { f_.saved = true; return *this; }
   private:
    FieldInfo& f_;
  };

  template <class M>
  FieldOptions field(std::string name, M T::*member) {
    FieldInfo f;
    static_cast<FieldShape&>(f) = detail::shape_of<M>();
    f.name = std::move(name);
    f.get = [member](const Component& c) { return detail::to_value(static_cast<const T&>(c).*member); };
    f.set = [member](Component& c, const Value& v) { return detail::from_value(v, static_cast<T&>(c).*member); };
    info_.fields_.push_back(std::move(f));
    return FieldOptions(info_.fields_.back());
  }

  // A field reached through an accessor rather than a member pointer, for families of fields
  // kept in arrays and declared from a table: `access(T&)` returns the member by reference.
  template <class M, class Access>
  FieldOptions field_at(std::string name, Access access) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = detail::FieldTraits<M>::kind;
    static_assert(!detail::is_vector<M>::value && (!detail::is_ref<M>::value || std::is_same_v<M, ObjectRef>),
                  "accessor fields hold plain values or object references");
    f.get = [access](const Component& c) {
      return detail::to_value(access(const_cast<T&>(static_cast<const T&>(c))));
    };
    f.set = [access](Component& c, const Value& v) {
      return detail::from_value(v, access(static_cast<T&>(c)));
    };
    info_.fields_.push_back(std::move(f));
    return FieldOptions(info_.fields_.back());
  }

  // The save file keeps the component's own enabled flag (as the member "enabled").
  void save_enabled() { info_.saves_enabled_ = true; }

  // A method callable by name: delayed calls and button bindings.
  template <class F> void method(std::string name, F fn) { add(std::move(name), fn, false); }
  // A method that remote calls may also reach.
  template <class F> void receiver(std::string name, F fn) { add(std::move(name), fn, true); }
  // The same from a name and a callable `fn(T&)` or `fn(T&, int)`, for families of handlers
  // declared from a table, where no member function exists per name.
  template <class F> void method_call(std::string name, F fn) { add_call(std::move(name), std::move(fn), false); }
  template <class F> void receiver_call(std::string name, F fn) { add_call(std::move(name), std::move(fn), true); }

 private:
  void add(std::string name, void (T::*fn)(), bool rpc) {
    info_.methods_.push_back({std::move(name), ArgKind::None, rpc,
                              [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }});
  }
  void add(std::string name, void (T::*fn)(int), bool rpc) {
    info_.methods_.push_back({std::move(name), ArgKind::Int, rpc, [fn](Component& c, const Arg& a) {
                                (static_cast<T&>(c).*fn)(std::get<int>(a));
                              }});
  }
  void add(std::string name, void (T::*fn)(float), bool rpc) {
    info_.methods_.push_back({std::move(name), ArgKind::Float, rpc, [fn](Component& c, const Arg& a) {
                                (static_cast<T&>(c).*fn)(std::get<float>(a));
                              }});
  }
  void add(std::string name, void (T::*fn)(std::string), bool rpc) {
    info_.methods_.push_back({std::move(name), ArgKind::String, rpc, [fn](Component& c, const Arg& a) {
                                (static_cast<T&>(c).*fn)(std::get<std::string>(a));
                              }});
  }
  void add(std::string name, void (T::*fn)(const std::string&), bool rpc) {
    info_.methods_.push_back({std::move(name), ArgKind::String, rpc, [fn](Component& c, const Arg& a) {
                                (static_cast<T&>(c).*fn)(std::get<std::string>(a));
                              }});
  }
  template <class F> void add_call(std::string name, F fn, bool rpc) {
    if constexpr (std::is_invocable_v<F&, T&>) {
      info_.methods_.push_back({std::move(name), ArgKind::None, rpc,
                                [fn](Component& c, const Arg&) { fn(static_cast<T&>(c)); }});
    } else {
      static_assert(std::is_invocable_v<F&, T&, int>, "a table-declared method takes (T&) or (T&, int)");
      info_.methods_.push_back({std::move(name), ArgKind::Int, rpc, [fn](Component& c, const Arg& a) {
                                  fn(static_cast<T&>(c), std::get<int>(a));
                                }});
    }
  }
  TypeInfo& info_;
};

// The declaration side of a record: `static void describe(RecordBuilder<R>& r)`.
template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : info_(info) {}
  template <class M> void field(std::string name, M R::*member) {
    RecordFieldInfo f;
    static_cast<FieldShape&>(f) = detail::shape_of<M>();
    f.name = std::move(name);
    f.get = [member](const void* r) { return detail::to_value(static_cast<const R*>(r)->*member); };
    f.set = [member](void* r, const Value& v) { return detail::from_value(v, static_cast<R*>(r)->*member); };
    info_.fields_.push_back(std::move(f));
  }

 private:
  RecordInfo& info_;
};

template <class R> const RecordInfo& record_info() {
  static const RecordInfo info = [] {
    RecordInfo i;
    i.name_ = R::type_name();
    RecordBuilder<R> b(i);
    R::describe(b);
    const R def{};
    for (const auto& f : i.fields_) i.defaults_.push_back(f.get(&def));
    return i;
  }();
  return info;
}

// Process-wide and filled before any world exists (see register_*_types); read-only after.
class TypeRegistry {
 public:
  static TypeRegistry& instance();
  const TypeInfo* find(std::string_view name) const;
  template <class T> void add() { add_info(&type_info<T>()); }
  std::vector<const TypeInfo*> all() const;

 private:
  void add_info(const TypeInfo* info);
  std::map<std::string, const TypeInfo*, std::less<>> by_name_;
};

// Built once, on first use, from T::describe (defined in component.h).
template <class T> const TypeInfo& type_info();

}  // namespace wy
