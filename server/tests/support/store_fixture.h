#pragma once

#include "store/camp_store.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace curavel::testing {

using store::Json;

// A camp store on a fresh database (a file in its own temporary folder, or a schema of its own in
// the test database), with small seeding helpers that write through the server's own access (no
// passwords, so no slow hashing).
class StoreTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Closes and opens the database again.
    void reopen();
    // A connection of its own to the store's database.
    std::unique_ptr<store::Connection> connect() const;

    std::string accessLevel(const std::string &name, int kind = 1);
    std::string staff(const std::string &name, const std::string &contact, const std::string &levelId);
    std::string category(const std::string &name, int fromNew = 1, int toNew = 100);
    std::string doctor(const std::string &name);
    std::string prescriber(const std::string &name, const std::string &cabinId);
    // A patient as the pre-registration form adds it, with `fields` replacing the form's values.
    Json patient(const Json &fields = Json::object());

    // The message of the Refusal `work` throws (and its status in `status`); fails the test when
    // nothing is refused.
    std::string refusal(const std::function<void()> &work, int *status = nullptr);

    std::filesystem::path folder;
    std::string schema; // in the test database, when there is one
    std::unique_ptr<store::CampStore> store;
    std::string defaultCategory;
};

} // namespace curavel::testing
