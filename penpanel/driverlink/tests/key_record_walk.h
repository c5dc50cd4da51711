#pragma once
// Every key-function record of an EKeySetting.dt document (an object with
// "EKFunc"), for the tests that pass the records through one program's reader.

#include <json/value.h>

#include <functional>

namespace key_record_test {

// Calls `fn` on each record; returns how many there were.
inline int ForEachKeyRecord(Json::Value& v, const std::function<void(Json::Value&)>& fn) {
  if (!v.isObject() && !v.isArray()) return 0;
  if (v.isObject() && v.isMember("EKFunc")) {
    fn(v);
    return 1;
  }
  int count = 0;
  for (Json::Value& child : v) count += ForEachKeyRecord(child, fn);
  return count;
}

}  // namespace key_record_test
