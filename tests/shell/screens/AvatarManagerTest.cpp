/*
 * Builds a login or sign-up form around a mascot picture, types into its fields and checks which
 * face the picture then shows. Build wires the component to its fields, Face sets the texts, runs
 * a frame and returns the name of the current sprite. Build must therefore come before Face in
 * each test.
 */
#include "shell/screens/AvatarManager.h"

#include "support/InterfaceTest.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class Mascot : public InterfaceTest {
protected:
    /// A login form, or a sign-up form with its name and repeated password too.
    void Build(bool isSignup) {
        SceneObject& face = AddRect(canvas->Object(), "Face", {100, 100}).Object();
        face.AddComponent<Picture>();
        mascot = face.AddComponent<AvatarManager>();
        // The sprites get names and nothing else, since Face tells them apart by name alone.
        mascot->Friendly.Name = "friendly";
        mascot->Grinning.Name = "grinning";
        mascot->Amazed.Name = "amazed";
        // Setting these two references is what makes the forms differ, and the tests expect the
        // component's Type to come out as "signup" or "login" accordingly.
        if (isSignup) {
            mascot->Name = Field("Name");
            mascot->PasswordRepeat = Field("Repeat");
        }
        mascot->Mail = Field("Mail");
        mascot->Password = Field("Password");
        Frame();
    }

    Ref<SceneObject> Field(std::string name) {
        SceneObject& object = AddRect(canvas->Object(), std::move(name), {200, 40}).Object();
        object.AddComponent<InputField>();
        return object;
    }

    std::string Face(const char* name, const char* mail, const char* password, const char* repeat = "") {
        for (const auto& [object, text] :
             {std::pair{mascot->Name, name}, std::pair{mascot->Mail, mail}, std::pair{mascot->Password, password},
              std::pair{mascot->PasswordRepeat, repeat}}) {
            // A login form leaves the name and the repeated password unset, so their texts are
            // skipped here.
            if (object) {
                object->GetComponent<InputField>()->SetText(text);
            }
        }
        Frame();
        return mascot->image->Sprite.Name;
    }

    Ref<AvatarManager> mascot;
};

TEST_F(Mascot, TheLoginFaceFollowsMailAndPassword) {
    Build(false);
    EXPECT_EQ(Face("", "", ""), "friendly");
    EXPECT_EQ(Face("", "mira@example.org", ""), "grinning");
    EXPECT_EQ(Face("", "mira@example.org", "secret"), "amazed");
    // A password without a mail address does not amaze the login mascot.
    EXPECT_EQ(Face("", "", "secret"), "friendly");
    EXPECT_EQ(mascot->Type, "login");
}

TEST_F(Mascot, TheSignUpFaceIsAmazedByMatchingPasswords) {
    Build(true);
    // Both passwords are equal here too, but empty, so equality alone must not amaze.
    EXPECT_EQ(Face("", "", ""), "friendly");
    EXPECT_EQ(Face("", "", "secret12", "secret12"), "amazed") << "even while name and mail are empty";
    EXPECT_EQ(Face("mira", "mira@example.org", "secret12", "secret1"), "grinning");
    EXPECT_EQ(Face("mira", "", "secret12", "secret1"), "friendly");
    EXPECT_EQ(mascot->Type, "signup");
}

} // namespace
