/*
 * Holds known values for the key derivation and small helpers for asynchronous DeviceAccount
 * calls. A test passes record or recordDevices as the completion, waits until called is set, and
 * then reads the Outcome.
 */
#pragma once

#include "DeviceAccount.h"
#include "FakeHttpTransport.h"
#include "SealedDeviceList.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::test {

// The published vector: key bytes 00 01 ... 1f and one installation.
inline constexpr const char *kVectorKey = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
inline constexpr const char *kVectorInstallation = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
inline constexpr const char *kVectorToken =
    "6c389e94fc22b324595daa662d43a0e13256db168b42fabb4b72484186fe73b1";
inline constexpr const char *kVectorDevice =
    "deb7ef13f609895b65b0f602486bcb77a8119dc2b0180894ea229781c016fb16";
inline constexpr const char *kVectorMetricsKey =
    "307884c288e5e0a727fd471af3876871528449c1176374db02211a748093bcf3";

// The text must be a valid UUID, because the parse result is dereferenced unchecked; it is meant
// for fixed literals.
inline Uuid uuid(const char *text)
{
    return *Uuid::parse(text);
}

// What one operation reported.
struct Outcome
{
    // Needed beside error, which is empty both before the answer and after a success.
    bool called = false;
    std::optional<AccountError> error;
    std::vector<DeviceMetrics> devices;
};

// The callback keeps a reference, so the Outcome must outlive the operation.
inline DeviceAccount::Completion record(Outcome &outcome)
{
    return [&outcome](std::optional<AccountError> error) {
        outcome.called = true;
        outcome.error = std::move(error);
    };
}

inline DeviceAccount::DevicesCompletion recordDevices(Outcome &outcome)
{
    return [&outcome](std::optional<AccountError> error, std::vector<DeviceMetrics> devices) {
        outcome.called = true;
        outcome.error = std::move(error);
        outcome.devices = std::move(devices);
    };
}

inline std::string describe(const std::optional<AccountError> &error)
{
    return error ? std::string(error->what()) : std::string("success");
}

} // namespace ombrel::test
