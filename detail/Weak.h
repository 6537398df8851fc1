#pragma once

#include <QPointer>

// A box around a weak reference to a QObject: the detail container's pane registry holds its
// panes through it so that it never keeps one alive. value() reads as nullptr once the object
// has been destroyed.
template <class T> class Weak {
public:
    explicit Weak(T* value = nullptr) : m_value(value) {}

    T* value() const { return m_value.data(); }
    void setValue(T* value) { m_value = value; }

private:
    QPointer<T> m_value;
};
