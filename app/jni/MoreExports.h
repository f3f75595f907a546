/*
 * Declares two JNI functions with C linkage, because Java finds them by exported names built from
 * the class and method; a renamed function or changed parameter list no longer matches the Java
 * side.
 */
#pragma once
// The more-games manager's entry points the host application's Java side calls.
#include <jni.h>

extern "C" {
JNIEXPORT void JNICALL Java_com_velmora_util_MoreManager_NativeMoreSet(JNIEnv*, jclass, jstring platformKey,
                                                                       jstring pictureType, jstring country,
                                                                       jstring ownAppId, jstring extra, jint screen,
                                                                       jint startFlag);
JNIEXPORT void JNICALL Java_com_velmora_util_MoreManager_NativeInstallPackage(JNIEnv*, jclass, jstring packageName);
}
