#pragma once
// The sd-bus calls of the Bluetooth LE backend, from libsystemd loaded the
// first time a bus is there to reach (dlopen): a driver on a machine without
// one never maps the library and what it pulls in.

#include <systemd/sd-bus.h>

// The sd-bus calls the backend makes.
#define PENSUITE_SD_BUS_CALLS(X) \
  X(sd_bus_add_match) \
  X(sd_bus_call) \
  X(sd_bus_error_free) \
  X(sd_bus_flush_close_unref) \
  X(sd_bus_get_events) \
  X(sd_bus_get_fd) \
  X(sd_bus_get_timeout) \
  X(sd_bus_is_open) \
  X(sd_bus_message_append) \
  X(sd_bus_message_append_array) \
  X(sd_bus_message_enter_container) \
  X(sd_bus_message_exit_container) \
  X(sd_bus_message_get_path) \
  X(sd_bus_message_get_signature) \
  X(sd_bus_message_new_method_call) \
  X(sd_bus_message_peek_type) \
  X(sd_bus_message_read_array) \
  X(sd_bus_message_read_basic) \
  X(sd_bus_message_skip) \
  X(sd_bus_message_unref) \
  X(sd_bus_new) \
  X(sd_bus_open_system) \
  X(sd_bus_process) \
  X(sd_bus_set_address) \
  X(sd_bus_set_bus_client) \
  X(sd_bus_slot_unref) \
  X(sd_bus_start)

namespace platform::linuxdev {

struct SdBusLibrary {
#define PENSUITE_SD_BUS_MEMBER(name) decltype(&::name) name = nullptr;
  PENSUITE_SD_BUS_CALLS(PENSUITE_SD_BUS_MEMBER)
#undef PENSUITE_SD_BUS_MEMBER
};

// The loaded library; null when it cannot be loaded (or lacks a call).
const SdBusLibrary* LoadSdBus();
// The library once LoadSdBus succeeded; only a connected bus uses it.
const SdBusLibrary& SdBus();

}  // namespace platform::linuxdev
