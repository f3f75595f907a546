#pragma once
// Starts the one JVM a test process may have, with the given class path; misuse of JNI aborts the test.
#include <jni.h>

#include <string>

inline JNIEnv* startJvm(const std::string& classes, JavaVM** vm)
{
    std::string classPath = "-Djava.class.path=" + classes;
    JavaVMOption options[2];
    options[0].optionString = classPath.data();
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    if (JNI_CreateJavaVM(vm, &env, &args) != JNI_OK)
        return nullptr;
    return static_cast<JNIEnv*>(env);
}
