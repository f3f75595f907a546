/*
 * Declares the native functions the JVM finds by exported name, so package, class and method names
 * must match the Java declarations exactly, and C linkage keeps them unmangled.
 */
#pragma once
// The entry points the host application's Java side calls (class com.velmora.Tarnwell.Tarnwell).
#include <jni.h>

extern "C" {
// Runs as the library loads, before the others can be called; returning JNI_ERR makes the load
// fail.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_doneGooPlayMessage(JNIEnv*, jobject, jbyteArray message);
JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_doneLangageCode(JNIEnv*, jobject, jint index);
JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_doneCountryCode(JNIEnv*, jobject, jint code);
JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_doneVerCode(JNIEnv*, jobject, jint code);
JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_doneGooPlayNation(JNIEnv*, jobject, jstring nation);
JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_doneGooPlayEnemyName(JNIEnv*, jobject, jstring name);
JNIEXPORT void JNICALL Java_com_velmora_Tarnwell_Tarnwell_doneGooPlayEnemyNation(JNIEnv*, jobject, jstring nation);
}
